#pragma once
// A fresh temporary folder made the current directory while it lives; the
// directory in force before comes back afterwards (dialogs move it).

#include <QDir>
#include <QString>
#include <QTemporaryDir>

class TWorkingFolder {
public:
    TWorkingFolder() : FPrevious(QDir::currentPath()) { QDir::setCurrent(FFolder.path()); }
    ~TWorkingFolder() { QDir::setCurrent(FPrevious); }
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

    // The folder itself, and a path inside it.
    QString Path() const { return QDir::cleanPath(FFolder.path()); }
    QString File(const QString& name) const { return Path() + QLatin1Char('/') + name; }

private:
    QString FPrevious;
    QTemporaryDir FFolder;
};
