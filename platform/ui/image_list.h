#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QVector>

namespace Ui {

// An image list: pictures numbered from 1, each with an optional key and tag,
// shared by the list and tree views of a window.
class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr) : QObject(parent) {}

    // Adds a picture; returns its index (from 1). A key already in the list
    // raises error 35602.
    int Add(const QIcon& picture, const QString& key = QString(), const QString& tag = QString());
    void Clear() { images_.clear(); }
    int Count() const { return int(images_.size()); }

    // The picture by index (from 1) or by key; a null icon when absent.
    QIcon Icon(int index) const;
    QIcon Icon(const QString& key) const;
    // The index of a key (compared without regard to case), 0 when absent.
    int IndexOf(const QString& key) const;
    QString Key(int index) const;
    QString Tag(int index) const;
    void setTag(int index, const QString& tag);

private:
    struct Image {
        QString key;
        QString tag;
        QIcon icon;
    };
    QVector<Image> images_;
};

}  // namespace Ui
