#pragma once
// The user guide in a window of its own: the pages compiled into the program
// (:/guide), with back and forward, the contents, and a search line (Ctrl+F)
// that finds text on the shown page.

#include <QMainWindow>

class QLineEdit;
class QWebEngineView;

class TGuideWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TGuideWindow(QWidget* parent = nullptr);

    // Shows a page of the guide ("formulas.html", with an optional "#anchor") and raises the window.
    void ShowPage(const QString& page);
    QWebEngineView* View() const { return FView; }
    QLineEdit* FindField() const { return FFind; }

private:
    void FindNext(bool backwards);

    QWebEngineView* FView = nullptr;
    QLineEdit* FFind = nullptr;
};

// The address of a page of the guide inside the program.
QUrl GuidePageUrl(const QString& page);
