#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QTreeWidget>

#include "platform/ui/image_list.h"

namespace Ui {

class TreeView;

// Where a new node goes relative to its relative node.
enum TreeRelationship : int { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

// One node of a tree view: a handle on the view's own item.
class TreeNode {
public:
    TreeNode() = default;
    TreeNode(TreeView* view, QTreeWidgetItem* item) : view_(view), item_(item) {}

    bool isNull() const;
    QTreeWidgetItem* item() const { return isNull() ? nullptr : item_; }
    QString Key() const;
    QString Text() const;
    void setText(const QString& text);
    // The parent node; null for a root node.
    TreeNode Parent() const;
    int Children() const;
    bool Expanded() const;
    void setExpanded(bool expanded);
    // Expands the ancestors and scrolls the node into view.
    void EnsureVisible();
    bool Selected() const;
    void setSelected(bool selected);
    // Picture by index (from 1) in the view's ImageList; 0 none.
    int Image() const;
    void setImage(int index);
    QString Tag() const;
    void setTag(const QString& tag);

    bool operator==(const TreeNode& other) const { return item() == other.item(); }

private:
    QPointer<TreeView> view_;
    QTreeWidgetItem* item_ = nullptr;
};

// The tree view: nodes with unique keys (compared without regard to case),
// added relative to another node, with pictures from an image list.
class TreeView : public QTreeWidget {
    Q_OBJECT
    Q_PROPERTY(int LineStyle READ LineStyle WRITE setLineStyle)
    Q_PROPERTY(int Style READ Style WRITE setStyle)

public:
    // The nodes: `Nodes().Add(relative, tvwChild, key, text, image)`.
    class NodeList {
    public:
        explicit NodeList(TreeView* view) : view_(view) {}
        // Adds a node; an empty relative adds a root node. A key already in the
        // tree raises error 35602, an unknown relative error 35601.
        TreeNode Add(const QString& relative = QString(), int relationship = tvwLast, const QString& key = QString(),
                     const QString& text = QString(), int image = 0);
        void Clear();
        int Count() const;
        TreeNode Item(const QString& key) const;
        // The node of a key, null when absent.
        TreeNode Find(const QString& key) const;
        void Remove(const QString& key);

    private:
        TreeView* view_;
    };

    explicit TreeView(QWidget* parent = nullptr);

    NodeList Nodes() { return NodeList(this); }
    TreeNode SelectedItem() const;
    ImageList* Images() const { return images_; }
    void setImages(ImageList* images) { images_ = images; }
    // 0 lines between siblings only, 1 lines at the root too.
    int LineStyle() const { return rootIsDecorated() ? 1 : 0; }
    void setLineStyle(int style) { setRootIsDecorated(style == 1); }
    // Kept as set: every style shows lines, buttons, pictures and text.
    int Style() const { return style_; }
    void setStyle(int style) { style_ = style; }

signals:
    void NodeClick(Ui::TreeNode node);
    void Collapse(Ui::TreeNode node);
    void Expand(Ui::TreeNode node);
    void Click();
    void DblClick();
    void KeyDown(int& keyCode, int shift);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TreeNode;
    void forget(QTreeWidgetItem* item);

    QHash<QString, QTreeWidgetItem*> keys_;  // by case-folded key
    QPointer<ImageList> images_;
    int style_ = 7;
};

}  // namespace Ui

Q_DECLARE_METATYPE(Ui::TreeNode)
