#pragma once

#include <QTemporaryDir>
#include <QString>

// A fresh folder for one test's files, removed afterwards.
class TempFolder {
public:
    TempFolder() { dir_.setAutoRemove(true); }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};
