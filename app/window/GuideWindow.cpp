/*
 * Wraps a web view in a window with a toolbar for history, contents and search. Pages load from
 * the program's resources through ShowPage, which the contents button also uses. Both search
 * directions end in FindNext, which reads the search line each time.
 */
#include "app/window/GuideWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/window/Texts.h"
#include "app/window/WidgetText.h"

// The joined string is parsed as one address, so "#anchor" in the page becomes its fragment.
QUrl GuidePageUrl(const QString& page) { return QUrl(QStringLiteral("qrc:/guide/") + page); }

TGuideWindow::TGuideWindow(QWidget* parent) : QMainWindow(parent, Qt::Window) {
    setWindowTitle(Utf8Text(WindowText::kGuideTitle));
    resize(900, 720);
    FView = new QWebEngineView(this);
    setCentralWidget(FView);

    QToolBar* bar = addToolBar(QString());
    bar->setMovable(false);
    // The web view's own actions are reused, so they navigate and follow its history without
    // further wiring.
    QAction* back = FView->pageAction(QWebEnginePage::Back);
    back->setText(Utf8Text(WindowText::kGuideBack));
    back->setShortcut(QKeySequence::Back);
    bar->addAction(back);
    QAction* forward = FView->pageAction(QWebEnginePage::Forward);
    forward->setText(Utf8Text(WindowText::kGuideForward));
    forward->setShortcut(QKeySequence::Forward);
    bar->addAction(forward);
    connect(bar->addAction(Utf8Text(WindowText::kGuideContents)), &QAction::triggered, this,
            [this] { ShowPage(QStringLiteral("index.html")); });
    bar->addSeparator();
    bar->addWidget(new QLabel(Utf8Text(WindowText::kGuideFind) + QLatin1Char(' '), bar));
    FFind = new QLineEdit(bar);
    FFind->setClearButtonEnabled(true);
    FFind->setMaximumWidth(260);
    bar->addWidget(FFind);
    connect(FFind, &QLineEdit::returnPressed, this, [this] { FindNext(false); });
    // Typing searches at once; Enter repeats the search and moves to the next match.
    connect(FFind, &QLineEdit::textChanged, this, [this] { FindNext(false); });

    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        FFind->setFocus();
        FFind->selectAll();
    });
    // The action is in no menu or toolbar, so its shortcut works only once it is added to the
    // window.
    addAction(find);
    auto* findBack = new QAction(this);
    findBack->setShortcut(QKeySequence::FindPrevious);
    connect(findBack, &QAction::triggered, this, [this] { FindNext(true); });
    addAction(findBack);
}

void TGuideWindow::ShowPage(const QString& page) {
    FView->load(GuidePageUrl(page));
    show();
    // A guide already open behind other windows needs raising as well as showing.
    raise();
    activateWindow();
}

void TGuideWindow::FindNext(bool backwards) {
    // An empty search line clears the highlighting. Empty flags mean forwards, ignoring letter
    // case.
    FView->findText(FFind->text(), backwards ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}
