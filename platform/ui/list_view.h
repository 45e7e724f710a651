#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTreeWidget>

#include "platform/ui/image_list.h"

namespace Ui {

class ListView;

// Column alignments of the list view.
enum ListColumnAlignment : int { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };
enum ListSortOrder : int { lvwAscending = 0, lvwDescending = 1 };

// One row of a list view: a handle on the view's own item (copy it freely;
// it goes null when the row is removed). Column 0 is the item's text, column
// n its sub-item n.
class ListItem {
public:
    ListItem() = default;
    ListItem(ListView* view, QTreeWidgetItem* item) : view_(view), item_(item) {}

    bool isNull() const;
    QTreeWidgetItem* item() const { return isNull() ? nullptr : item_; }

    QString Key() const;
    QString Text() const { return SubItems(0); }
    void setText(const QString& text) { setSubItems(0, text); }
    QString SubItems(int index) const;
    void setSubItems(int index, const QString& text);
    // Ticks set here do not raise ItemCheck: only the user's do.
    bool Checked() const;
    void setChecked(bool checked);
    bool Selected() const;
    void setSelected(bool selected);
    QString Tag() const;
    void setTag(const QString& tag);
    // Small icon by index (from 1) or key in the view's SmallIcons; 0 none.
    int SmallIcon() const;
    void setSmallIcon(int index);
    void setSmallIcon(const QString& key);
    // Large icon index: kept for the holder; the report view shows small icons.
    int Icon() const;
    void setIcon(int index);
    // Position in the list, from 1.
    int Index() const;
    // Per-column look (0 is the item's text).
    void setBold(int column, bool bold);
    void setForeColor(int column, long colour);

    bool operator==(const ListItem& other) const { return item() == other.item(); }

private:
    QPointer<ListView> view_;
    QTreeWidgetItem* item_ = nullptr;
};

// A row made whole before it joins a list view: its key, its texts
// (`texts[0]` the item's text, `texts[n]` its sub-item n; a null sub-item
// text leaves the cell unset) and its small icon (0 none).
struct ListRow {
    QString key;
    QStringList texts;
    int smallIcon = 0;
};

// The list view in report view: column headers with widths in twips, items
// with keys, sub-items, small icons and optional tick boxes, and the
// control's own sort by the text of one column. Its tick event runs only for
// the user's ticks, never for ticks set by code.
class ListView : public QTreeWidget {
    Q_OBJECT
    Q_PROPERTY(bool Checkboxes READ Checkboxes WRITE setCheckboxes)
    Q_PROPERTY(bool Sorted READ Sorted WRITE setSorted)
    Q_PROPERTY(int SortKey READ SortKey WRITE setSortKey)
    Q_PROPERTY(int SortOrder READ SortOrder WRITE setSortOrder)

public:
    // The column headers: `ColumnHeaders().Add(caption, width)`.
    class Headers {
    public:
        explicit Headers(ListView* view) : view_(view) {}
        // Adds a column; width in twips (-1 the default); returns its index from 1.
        int Add(const QString& caption, int width = -1, int alignment = lvwColumnLeft);
        void Clear();
        int Count() const;
        QString Text(int index) const;
        void setText(int index, const QString& caption);
        int Width(int index) const;
        void setWidth(int index, int twips);
        // The width in twips the column needs to show its whole caption, as
        // the header draws it (its font, margins and sort arrow).
        int CaptionWidth(int index) const;
        // The width in twips the column needs to show its widest cell whole,
        // as the list draws it (text, font, icon, margins), over every item
        // of the list (not only those in view); 0 for a list without items.
        // Measured once and kept until an item, a cell, a font or a column
        // changes.
        int ContentWidth(int index) const;
        // Where the column is shown, from 1 (the user may drag columns
        // into another order); moving one shifts those between.
        int Position(int index) const;
        void setPosition(int index, int position);

    private:
        ListView* view_;
    };

    // The items: `ListItems().Add(key, text)`.
    class Items {
    public:
        explicit Items(ListView* view) : view_(view) {}
        // Adds an item; a key already in the list raises error 35602. In a
        // sorted list the item takes its place in the order.
        ListItem Add(const QString& key = QString(), const QString& text = QString(), int smallIcon = 0);
        // The same with every cell at once, set before the row joins the
        // list (see ListRow), so the list hears of one new row rather than
        // of each cell.
        ListItem Add(const QString& key, const QStringList& texts, int smallIcon = 0);
        // Rows made whole beforehand, added at the end (in a sorted list
        // each in its place) at once: the list hears of them once. Their
        // handles, in order. A key already in the list or twice among the
        // rows raises error 35602 and a text beyond the columns error 35600,
        // before any row is added.
        QList<ListItem> Add(const QList<ListRow>& rows);
        void Clear();
        int Count() const;
        // By position from 1 (error 35600 outside) or by key (error 35601).
        ListItem Item(int index) const;
        ListItem Item(const QString& key) const;
        // The item of a key, null when absent.
        ListItem Find(const QString& key) const;
        void Remove(int index);

    private:
        ListView* view_;
    };

    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    Headers ColumnHeaders() { return Headers(this); }
    // The width in twips the columns have in view without a horizontal
    // scroll bar, once the rows are laid out: the list's inner width, less
    // the vertical scroll bar where the rows need more than its height. The
    // view lays its rows out and shows its scroll bars a moment after they
    // change; this width is already theirs.
    int ViewWidth() const;
    Items ListItems() { return Items(this); }
    ListItem SelectedItem() const;

    bool Checkboxes() const { return checkboxes_; }
    void setCheckboxes(bool on);
    bool Sorted() const { return sorted_; }
    void setSorted(bool on);
    int SortKey() const { return sortKey_; }
    void setSortKey(int column);
    int SortOrder() const { return sortOrder_; }
    void setSortOrder(int order);
    ImageList* SmallIcons() const { return smallIcons_; }
    void setSmallIcons(ImageList* images) { smallIcons_ = images; }

signals:
    void ItemCheck(Ui::ListItem item);
    void ItemClick(Ui::ListItem item);
    // Column header clicked; its index from 1.
    void ColumnClick(int index);
    void Click();
    void DblClick();
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    // Mouse button pressed, once the press has selected the row under it:
    // button 1 left, 2 right, 4 middle; x and y in twips.
    void MouseDown(int button, int shift, int x, int y);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class ListItem;
    void onItemChanged(QTreeWidgetItem* item, int column);
    void resort();
    bool lessThan(const QTreeWidgetItem* a, const QTreeWidgetItem* b) const;
    void placeSorted(QTreeWidgetItem* item);
    void replace(QTreeWidgetItem* item);
    QTreeWidgetItem* findKey(const QString& key) const;
    // A new row's key not yet in the list and its texts within the columns,
    // or the error that says otherwise; the row's item, made whole.
    void checkNewRow(const QString& key, const QStringList& texts) const;
    QTreeWidgetItem* newRow(const QString& key, const QStringList& texts, int smallIcon) const;
    void indexRows(int first, int last, bool add);
    void alignLikeHeader(QTreeWidgetItem* item, int column) const;
    QVector<int> measureCells() const;

    // The items by their key (case-folded), kept as rows come and go, so a
    // key is found without walking the list.
    QHash<QString, QTreeWidgetItem*> keys_;
    // The rows the view holds, kept as they come and go: a handle tells
    // whether its row is still there without walking the list.
    QSet<const QTreeWidgetItem*> rows_;
    // The cells' widths by column, in pixels, measured when first asked and
    // kept until an item, a cell, a font or a column changes (empty then).
    mutable QVector<int> contentWidths_;
    // Each column's alignment, as its header was added with.
    QVector<int> alignments_;
    bool checkboxes_ = false;
    bool noHeaders_ = true;
    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = lvwAscending;
    // Ticks made while this is above 0 come from code.
    int codeTicks_ = 0;
    QPointer<ImageList> smallIcons_;
};

}  // namespace Ui

Q_DECLARE_METATYPE(Ui::ListItem)
