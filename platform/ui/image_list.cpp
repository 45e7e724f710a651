/*
 * Keeps pictures in the order they were added and turns indexes from 1 into vector positions; a
 * key is found by walking the list, and the 0 for an absent key falls outside the valid indexes,
 * so the lookup by key yields a null icon.
 */
#include "platform/ui/image_list.h"

#include "platform/error.h"

namespace Ui {

int ImageList::Add(const QIcon& picture, const QString& key, const QString& tag) {
    // Empty keys may repeat, since IndexOf answers 0 for them; a clash throws before the list
    // changes.
    if (!key.isEmpty() && IndexOf(key) > 0) throw AppError(35602, QStringLiteral("Key is not unique in collection"));
    images_.push_back({key, tag, picture});
    return int(images_.size());
}

QIcon ImageList::Icon(int index) const {
    return index >= 1 && index <= images_.size() ? images_.at(index - 1).icon : QIcon();
}

QIcon ImageList::Icon(const QString& key) const { return Icon(IndexOf(key)); }

int ImageList::IndexOf(const QString& key) const {
    if (key.isEmpty()) return 0;
    for (int i = 0; i < images_.size(); ++i)
        if (images_.at(i).key.compare(key, Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

QString ImageList::Key(int index) const {
    return index >= 1 && index <= images_.size() ? images_.at(index - 1).key : QString();
}

QString ImageList::Tag(int index) const {
    return index >= 1 && index <= images_.size() ? images_.at(index - 1).tag : QString();
}

void ImageList::setTag(int index, const QString& tag) {
    if (index >= 1 && index <= images_.size()) images_[index - 1].tag = tag;
}

}  // namespace Ui
