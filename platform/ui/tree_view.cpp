/*
 * Keeps a tree of items that callers reach by key or by handle. Key, tag and picture index are
 * stored in the item itself, while keys_ maps each folded key to its item, so whatever adds or
 * deletes an item must keep that map in step. NodeList adds, finds and removes through the map and
 * returns TreeNode handles, whose methods work on the item directly and do nothing, or give an
 * empty value, on a null handle. The view turns the widget's own signals into ones that carry such
 * handles.
 */
#include "platform/ui/tree_view.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "platform/error.h"
#include "platform/ui/image_list.h"
#include "platform/ui/keys.h"

namespace Ui {

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;
constexpr int kImageRole = Qt::UserRole + 3;

// Each use of keys_ must go through this, or "Abc" and "ABC" would count as two keys.
QString folded(const QString& key) { return key.toCaseFolded(); }
}  // namespace

// ---- TreeNode ----

// A handle outlives neither its view nor its node: nodes are removed only
// through Remove and Clear, which the caller knows of.
bool TreeNode::isNull() const { return !view_ || !item_; }

QString TreeNode::Key() const { return isNull() ? QString() : item_->data(0, kKeyRole).toString(); }
QString TreeNode::Text() const { return isNull() ? QString() : item_->text(0); }

void TreeNode::setText(const QString& text) {
    if (!isNull()) item_->setText(0, text);
}

TreeNode TreeNode::Parent() const {
    if (isNull() || !item_->parent()) return TreeNode();
    return TreeNode(view_, item_->parent());
}

int TreeNode::Children() const { return isNull() ? 0 : item_->childCount(); }
bool TreeNode::Expanded() const { return !isNull() && item_->isExpanded(); }

void TreeNode::setExpanded(bool expanded) {
    if (!isNull()) item_->setExpanded(expanded);
}

void TreeNode::EnsureVisible() {
    if (isNull()) return;
    // A row under a closed ancestor has no place to scroll to, so the whole chain up to the root
    // is opened first.
    for (QTreeWidgetItem* p = item_->parent(); p; p = p->parent()) p->setExpanded(true);
    view_->scrollToItem(item_);
}

bool TreeNode::Selected() const { return !isNull() && item_->isSelected(); }

void TreeNode::setSelected(bool selected) {
    if (isNull()) return;
    // SelectedItem reads the current item, not the selection, so selecting must move both.
    // Deselecting leaves the current item where it was.
    if (selected) view_->setCurrentItem(item_);
    item_->setSelected(selected);
}

int TreeNode::Image() const { return isNull() ? 0 : item_->data(0, kImageRole).toInt(); }

void TreeNode::setImage(int index) {
    if (isNull()) return;
    item_->setData(0, kImageRole, index);
    // The icon is fetched at this moment: giving the view another image list later does not redraw
    // nodes already set. Without a list the index is still kept and the icon is empty.
    item_->setIcon(0, view_->images_ ? view_->images_->Icon(index) : QIcon());
}

QString TreeNode::Tag() const { return isNull() ? QString() : item_->data(0, kTagRole).toString(); }

void TreeNode::setTag(const QString& tag) {
    if (!isNull()) item_->setData(0, kTagRole, tag);
}

// ---- Nodes ----

TreeNode TreeView::NodeList::Add(const QString& relative, int relationship, const QString& key, const QString& text,
                                 int image) {
    // Both checks come before the item is created, so an error leaves the tree and the map as they
    // were. An empty key is never checked or mapped, so many nodes may have none.
    if (!key.isEmpty() && view_->keys_.contains(folded(key)))
        throw AppError(35602, QStringLiteral("Key is not unique in collection"));
    QTreeWidgetItem* rel = nullptr;
    if (!relative.isEmpty()) {
        rel = view_->keys_.value(folded(relative));
        if (!rel) throw AppError(35601, QStringLiteral("Element not found"));
    }
    auto* item = new QTreeWidgetItem;
    item->setData(0, kKeyRole, key);
    item->setText(0, text);
    if (!rel) {
        // Without a relative only tvwFirst matters; any other relationship appends the node at the
        // end of the roots.
        if (relationship == tvwFirst)
            view_->insertTopLevelItem(0, item);
        else
            view_->addTopLevelItem(item);
    } else if (relationship == tvwChild) {
        rel->addChild(item);
    } else {
        QTreeWidgetItem* parent = rel->parent();
        // The new node becomes a sibling of the relative, placed by index. With the relative at 2,
        // tvwNext inserts at 3, and tvwPrevious inserts at 2 and pushes the relative to 3.
        const int at = parent ? parent->indexOfChild(rel) : view_->indexOfTopLevelItem(rel);
        int pos = 0;
        switch (relationship) {
            case tvwFirst:
                pos = 0;
                break;
            case tvwNext:
                pos = at + 1;
                break;
            case tvwPrevious:
                pos = at;
                break;
            default:
                // tvwLast, and any value not listed, goes after the last sibling.
                pos = parent ? parent->childCount() : view_->topLevelItemCount();
                break;
        }
        if (parent)
            parent->insertChild(pos, item);
        else
            view_->insertTopLevelItem(pos, item);
    }
    if (!key.isEmpty()) view_->keys_.insert(folded(key), item);
    TreeNode node(view_, item);
    if (image > 0) node.setImage(image);
    return node;
}

void TreeView::NodeList::Clear() {
    // The map holds plain pointers, so it is emptied along with the items they point to.
    view_->keys_.clear();
    view_->clear();
}

int TreeView::NodeList::Count() const {
    int count = 0;
    // Walks the whole tree, nested nodes included, so the cost grows with its size.
    for (QTreeWidgetItemIterator it(view_); *it; ++it) ++count;
    return count;
}

TreeNode TreeView::NodeList::Item(const QString& key) const {
    TreeNode node = Find(key);
    if (node.isNull()) throw AppError(35601, QStringLiteral("Element not found"));
    return node;
}

TreeNode TreeView::NodeList::Find(const QString& key) const {
    QTreeWidgetItem* item = view_->keys_.value(folded(key));
    return item ? TreeNode(view_, item) : TreeNode();
}

void TreeView::NodeList::Remove(const QString& key) {
    QTreeWidgetItem* item = view_->keys_.value(folded(key));
    if (!item) throw AppError(35601, QStringLiteral("Element not found"));
    // Must come before the delete: it reads the keys of the item and its descendants, and deleting
    // the item destroys them all.
    view_->forget(item);
    delete item;
}

// ---- TreeView ----

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRootIsDecorated(true);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // NodeClick is sent before Click, so a handler of Click runs when the node's own handlers
        // are done.
        emit NodeClick(TreeNode(this, item));
        emit Click();
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { emit DblClick(); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { emit Collapse(TreeNode(this, item)); });
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { emit Expand(TreeNode(this, item)); });
}

TreeNode TreeView::SelectedItem() const {
    QTreeWidgetItem* item = currentItem();
    return item ? TreeNode(const_cast<TreeView*>(this), item) : TreeNode();
}

void TreeView::forget(QTreeWidgetItem* item) {
    const QString key = item->data(0, kKeyRole).toString();
    if (!key.isEmpty()) keys_.remove(folded(key));
    // Descendants go too, or their keys would stay taken and point to deleted items.
    for (int i = 0; i < item->childCount(); ++i) forget(item->child(i));
}

void TreeView::keyPressEvent(QKeyEvent* event) {
    // A swallowed key never reaches the tree, so it neither moves the current row nor opens a
    // node.
    if (KeyDownSwallowed(*event, [this](int& code, int shift) { emit KeyDown(code, shift); })) return;
    QTreeWidget::keyPressEvent(event);
}

}  // namespace Ui
