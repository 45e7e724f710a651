#include "platform/ui/list_view.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/error.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/image_list.h"
#include "platform/ui/keys.h"
#include "platform/ui/twips.h"

namespace Ui {

namespace {

constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;
constexpr int kIconRole = Qt::UserRole + 3;
// The tick state last seen, to tell a tick from any other change of an item.
constexpr int kTickRole = Qt::UserRole + 4;
constexpr int kLargeIconRole = Qt::UserRole + 5;

Qt::Alignment alineacion(int alignment) {
    switch (alignment) {
        case lvwColumnRight:
            return Qt::AlignRight | Qt::AlignVCenter;
        case lvwColumnCenter:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The advances of a font's characters, each asked of the font once: the sum
// over a text estimates its width without laying the text out.
class CharacterAdvances {
public:
    explicit CharacterAdvances(const QFont& font) : font_(font), metrics_(font) {}
    const QFont& font() const { return font_; }
    qreal width(const QString& text) {
        qreal width = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < kKept) {
                if (latin_[u] < 0) latin_[u] = metrics_.horizontalAdvance(c);
                width += latin_[u];
            } else {
                auto it = others_.constFind(u);
                if (it == others_.cend()) it = others_.insert(u, metrics_.horizontalAdvance(c));
                width += *it;
            }
        }
        return width;
    }

private:
    // Latin-1 and Latin Extended-A, where nearly every character of the
    // lists falls, kept in an array.
    static constexpr char16_t kKept = 0x180;
    QFont font_;
    QFontMetricsF metrics_;
    std::array<qreal, kKept> latin_ = [] {
        std::array<qreal, kKept> a;
        a.fill(-1);
        return a;
    }();
    QHash<char16_t, qreal> others_;
};

}  // namespace

// ---- ListItem ----

bool ListItem::isNull() const {
    // The handle's row may be gone (and its item freed), so the item is
    // looked for among the view's rows, never touched first.
    return !view_ || !item_ || !view_->rows_.contains(item_);
}

QString ListItem::Key() const { return isNull() ? QString() : item_->data(0, kKeyRole).toString(); }

QString ListItem::SubItems(int index) const {
    if (isNull() || index < 0) return QString();
    return item_->text(index);
}

void ListItem::setSubItems(int index, const QString& text) {
    if (isNull() || index < 0) return;
    if (index >= view_->columnCount() && index > 0) throw AppError(35600, QStringLiteral("Index out of bounds"));
    item_->setText(index, text);
    view_->alignLikeHeader(item_, index);
    if (view_->sorted_ && index == view_->sortKey_) view_->replace(item_);
}

bool ListItem::Checked() const { return !isNull() && item_->checkState(0) == Qt::Checked; }

void ListItem::setChecked(bool checked) {
    if (isNull()) return;
    ++view_->codeTicks_;
    item_->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    --view_->codeTicks_;
}

bool ListItem::Selected() const { return !isNull() && item_->isSelected(); }

void ListItem::setSelected(bool selected) {
    if (isNull()) return;
    if (selected) view_->setCurrentItem(item_);
    item_->setSelected(selected);
}

QString ListItem::Tag() const { return isNull() ? QString() : item_->data(0, kTagRole).toString(); }

void ListItem::setTag(const QString& tag) {
    if (!isNull()) item_->setData(0, kTagRole, tag);
}

int ListItem::SmallIcon() const { return isNull() ? 0 : item_->data(0, kIconRole).toInt(); }

void ListItem::setSmallIcon(int index) {
    if (isNull()) return;
    item_->setData(0, kIconRole, index);
    item_->setIcon(0, view_->smallIcons_ ? view_->smallIcons_->Icon(index) : QIcon());
}

void ListItem::setSmallIcon(const QString& key) {
    if (isNull()) return;
    setSmallIcon(view_->smallIcons_ ? view_->smallIcons_->IndexOf(key) : 0);
}

int ListItem::Icon() const { return isNull() ? 0 : item_->data(0, kLargeIconRole).toInt(); }

void ListItem::setIcon(int index) {
    if (!isNull()) item_->setData(0, kLargeIconRole, index);
}

int ListItem::Index() const { return isNull() ? 0 : view_->indexOfTopLevelItem(item_) + 1; }

void ListItem::setBold(int column, bool bold) {
    if (isNull()) return;
    QFont font = item_->font(column);
    font.setBold(bold);
    item_->setFont(column, font);
}

void ListItem::setForeColor(int column, long colour) {
    if (!isNull()) item_->setForeground(column, ColorDeReferencia(colour));
}

// ---- Column headers ----

int ListView::Headers::Add(const QString& caption, int width, int alignment) {
    // A tree widget always has one column: the first header takes it over.
    const int column = view_->noHeaders_ ? 0 : view_->columnCount();
    view_->noHeaders_ = false;
    view_->setColumnCount(column + 1);
    view_->headerItem()->setText(column, caption);
    view_->headerItem()->setTextAlignment(column, alineacion(alignment));
    view_->alignments_.resize(column + 1);
    view_->alignments_[column] = int(alineacion(alignment));
    if (width >= 0) view_->setColumnWidth(column, TwipsToPixels(width));
    return column + 1;
}

void ListView::Headers::Clear() {
    // A new header item of one empty column rather than the old one cut back
    // to a column: the tree widget's header item keeps the default title of
    // every column ever added to it, even once the column is gone, so a list
    // whose headers are cleared and added again on every load (the work
    // orders, at each search) would grow by them for as long as it is open.
    auto* titulos = new QTreeWidgetItem;
    titulos->setText(0, QString());
    view_->setHeaderItem(titulos);
    view_->alignments_.clear();
    view_->noHeaders_ = true;
}

int ListView::Headers::Count() const { return view_->noHeaders_ ? 0 : view_->columnCount(); }

QString ListView::Headers::Text(int index) const {
    if (index < 1 || index > Count()) throw AppError(35600, QStringLiteral("Index out of bounds"));
    return view_->headerItem()->text(index - 1);
}

void ListView::Headers::setText(int index, const QString& caption) {
    if (index < 1 || index > Count()) throw AppError(35600, QStringLiteral("Index out of bounds"));
    view_->headerItem()->setText(index - 1, caption);
}

int ListView::Headers::Width(int index) const {
    if (index < 1 || index > Count()) throw AppError(35600, QStringLiteral("Index out of bounds"));
    return PixelsToTwips(view_->columnWidth(index - 1));
}

void ListView::Headers::setWidth(int index, int twips) {
    if (index < 1 || index > Count()) throw AppError(35600, QStringLiteral("Index out of bounds"));
    view_->setColumnWidth(index - 1, TwipsToPixels(twips));
}

int ListView::Headers::CaptionWidth(int index) const {
    if (index < 1 || index > Count()) throw AppError(35600, QStringLiteral("Index out of bounds"));
    // The style's measure of the section with the caption in the font the
    // header draws it in. The header's own size hint measures every caption
    // bold, as a highlighted section would show it; this list never
    // highlights its sections, and that hint would ask for room the caption
    // never takes.
    const QHeaderView* header = view_->header();
    const QTreeWidgetItem* titulos = view_->headerItem();
    QStyleOptionHeader opcion;
    opcion.initFrom(header);
    opcion.state |= QStyle::State_Horizontal | QStyle::State_Raised;
    opcion.orientation = Qt::Horizontal;
    opcion.section = index - 1;
    opcion.text = titulos->text(index - 1);
    opcion.icon = titulos->icon(index - 1);
    opcion.textAlignment = Qt::Alignment(titulos->textAlignment(index - 1));
    const QVariant letra = titulos->data(index - 1, Qt::FontRole);
    opcion.fontMetrics = letra.canConvert<QFont>() ? QFontMetrics(letra.value<QFont>()) : header->fontMetrics();
    QSize medida = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opcion, QSize(), header);
    // A header that shows the sort arrow keeps room for it on every section.
    if (header->isSortIndicatorShown())
        medida.rwidth() += medida.height() + header->style()->pixelMetric(QStyle::PM_HeaderMargin, &opcion, header);
    return PixelsToTwips(medida.width());
}

int ListView::Headers::ContentWidth(int index) const {
    if (index < 1 || index > Count()) throw AppError(35600, QStringLiteral("Index out of bounds"));
    if (view_->topLevelItemCount() == 0) return 0;
    if (view_->contentWidths_.size() != view_->columnCount()) view_->contentWidths_ = view_->measureCells();
    return PixelsToTwips(view_->contentWidths_.value(index - 1));
}

int ListView::Headers::Position(int index) const {
    if (index < 1 || index > Count()) throw AppError(35600, QStringLiteral("Index out of bounds"));
    return view_->header()->visualIndex(index - 1) + 1;
}

void ListView::Headers::setPosition(int index, int position) {
    if (index < 1 || index > Count() || position < 1 || position > Count())
        throw AppError(35600, QStringLiteral("Index out of bounds"));
    view_->header()->moveSection(view_->header()->visualIndex(index - 1), position - 1);
}

// ---- Items ----

ListItem ListView::Items::Add(const QString& key, const QString& text, int smallIcon) {
    return Add(key, QStringList{text}, smallIcon);
}

ListItem ListView::Items::Add(const QString& key, const QStringList& texts, int smallIcon) {
    view_->checkNewRow(key, texts);
    QTreeWidgetItem* item = view_->newRow(key, texts, smallIcon);
    ++view_->codeTicks_;
    if (view_->sorted_)
        view_->placeSorted(item);
    else
        view_->addTopLevelItem(item);
    --view_->codeTicks_;
    return ListItem(view_, item);
}

QList<ListItem> ListView::Items::Add(const QList<ListRow>& rows) {
    QSet<QString> newKeys;
    for (const ListRow& row : rows) {
        view_->checkNewRow(row.key, row.texts);
        if (row.key.isEmpty()) continue;
        const QString folded = row.key.toCaseFolded();
        if (newKeys.contains(folded)) throw AppError(35602, QStringLiteral("Key is not unique in collection"));
        newKeys.insert(folded);
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const ListRow& row : rows) items.append(view_->newRow(row.key, row.texts, row.smallIcon));
    ++view_->codeTicks_;
    if (view_->sorted_)
        for (QTreeWidgetItem* item : std::as_const(items)) view_->placeSorted(item);
    else
        view_->addTopLevelItems(items);
    --view_->codeTicks_;
    QList<ListItem> handles;
    handles.reserve(items.size());
    for (QTreeWidgetItem* item : std::as_const(items)) handles.append(ListItem(view_, item));
    return handles;
}

void ListView::Items::Clear() { view_->clear(); }

int ListView::Items::Count() const { return view_->topLevelItemCount(); }

ListItem ListView::Items::Item(int index) const {
    if (index < 1 || index > Count()) throw AppError(35600, QStringLiteral("Index out of bounds"));
    return ListItem(view_, view_->topLevelItem(index - 1));
}

ListItem ListView::Items::Item(const QString& key) const {
    QTreeWidgetItem* item = view_->findKey(key);
    if (!item) throw AppError(35601, QStringLiteral("Element not found"));
    return ListItem(view_, item);
}

ListItem ListView::Items::Find(const QString& key) const {
    QTreeWidgetItem* item = view_->findKey(key);
    return item ? ListItem(view_, item) : ListItem();
}

void ListView::Items::Remove(int index) {
    if (index < 1 || index > Count()) throw AppError(35600, QStringLiteral("Index out of bounds"));
    delete view_->takeTopLevelItem(index - 1);
}

// ---- ListView ----

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setSortingEnabled(false);
    header()->setStretchLastSection(false);
    // A column keeps the width it is given, however narrow.
    header()->setMinimumSectionSize(0);
    header()->setSectionsClickable(true);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ColumnHeaders().Clear();
    connect(this, &QTreeWidget::itemChanged, this, &ListView::onItemChanged);
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid()) indexRows(first, last, true);
    });
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid()) indexRows(first, last, false);
            });
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        keys_.clear();
        rows_.clear();
    });
    // What the cells need follows every change of the items and columns.
    const auto olvidaAnchos = [this] { contentWidths_.clear(); };
    connect(model(), &QAbstractItemModel::rowsInserted, this, olvidaAnchos);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, olvidaAnchos);
    connect(model(), &QAbstractItemModel::columnsInserted, this, olvidaAnchos);
    connect(model(), &QAbstractItemModel::columnsRemoved, this, olvidaAnchos);
    connect(model(), &QAbstractItemModel::dataChanged, this, olvidaAnchos);
    connect(model(), &QAbstractItemModel::modelReset, this, olvidaAnchos);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) { emit ColumnClick(section + 1); });
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { emit ItemClick(ListItem(this, item)); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { emit DblClick(); });
}

// The base class empties the model after this part is gone: the key index
// must not hear of it.
ListView::~ListView() { disconnect(model(), nullptr, this, nullptr); }

void ListView::checkNewRow(const QString& key, const QStringList& texts) const {
    if (!key.isEmpty() && findKey(key)) throw AppError(35602, QStringLiteral("Key is not unique in collection"));
    if (texts.size() > 1 && texts.size() > columnCount()) throw AppError(35600, QStringLiteral("Index out of bounds"));
}

QTreeWidgetItem* ListView::newRow(const QString& key, const QStringList& texts, int smallIcon) const {
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                   (checkboxes_ ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    item->setData(0, kKeyRole, key);
    // The last cell first: the item makes room for its cells once. A new
    // item has no alignment of its own; only a column not aligned left
    // gives it one.
    for (qsizetype i = texts.size() - 1; i >= 0; --i) {
        if (i > 0 && texts[i].isNull()) continue;
        item->setText(int(i), texts[i]);
        if (alignments_.value(i, left) != left) item->setTextAlignment(int(i), Qt::Alignment(alignments_[i]));
    }
    if (texts.isEmpty()) {
        item->setText(0, QString());
        if (alignments_.value(0, left) != left) item->setTextAlignment(0, Qt::Alignment(alignments_[0]));
    }
    if (checkboxes_) {
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kTickRole, int(Qt::Unchecked));
    }
    if (smallIcon > 0) {
        item->setData(0, kIconRole, smallIcon);
        item->setIcon(0, smallIcons_ ? smallIcons_->Icon(smallIcon) : QIcon());
    }
    return item;
}

int ListView::ViewWidth() const {
    const QSize inner = maximumViewportSize();
    bool bar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && topLevelItemCount() > 0) {
        // Every row is as high as the first.
        const qint64 rows = qint64(topLevelItemCount()) * std::max(1, sizeHintForRow(0));
        bar = rows > inner.height();
    }
    return PixelsToTwips(inner.width() - (bar ? verticalScrollBar()->sizeHint().width() : 0));
}

ListItem ListView::SelectedItem() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    QTreeWidgetItem* item = selected.isEmpty() ? currentItem() : selected.first();
    return item ? ListItem(const_cast<ListView*>(this), item) : ListItem();
}

void ListView::setCheckboxes(bool on) {
    checkboxes_ = on;
    ++codeTicks_;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        item->setFlags(on ? item->flags() | Qt::ItemIsUserCheckable : item->flags() & ~Qt::ItemIsUserCheckable);
        if (on) {
            item->setCheckState(0, Qt::Unchecked);
            item->setData(0, kTickRole, int(Qt::Unchecked));
        } else {
            item->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
    --codeTicks_;
}

void ListView::setSorted(bool on) {
    sorted_ = on;
    if (on) resort();
}

void ListView::setSortKey(int column) {
    sortKey_ = column < 0 ? 0 : column;
    if (sorted_) resort();
}

void ListView::setSortOrder(int order) {
    sortOrder_ = order == lvwDescending ? lvwDescending : lvwAscending;
    if (sorted_) resort();
}

// The list's own order: the text of the sort column, without regard to case.
bool ListView::lessThan(const QTreeWidgetItem* a, const QTreeWidgetItem* b) const {
    const int c = a->text(sortKey_).compare(b->text(sortKey_), Qt::CaseInsensitive);
    return sortOrder_ == lvwDescending ? c > 0 : c < 0;
}

void ListView::resort() {
    QList<QTreeWidgetItem*> items;
    QTreeWidgetItem* current = currentItem();
    ++codeTicks_;
    while (topLevelItemCount() > 0) items.append(takeTopLevelItem(0));
    std::stable_sort(items.begin(), items.end(),
                     [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return lessThan(a, b); });
    addTopLevelItems(items);
    if (current) setCurrentItem(current);
    --codeTicks_;
}

void ListView::placeSorted(QTreeWidgetItem* item) {
    int low = 0, high = topLevelItemCount();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (lessThan(item, topLevelItem(mid)))
            high = mid;
        else
            low = mid + 1;
    }
    insertTopLevelItem(low, item);
}

// An item whose sort text changed takes its place again in a sorted list.
void ListView::replace(QTreeWidgetItem* item) {
    const bool current = currentItem() == item;
    const bool selected = item->isSelected();
    ++codeTicks_;
    takeTopLevelItem(indexOfTopLevelItem(item));
    placeSorted(item);
    if (current) setCurrentItem(item);
    item->setSelected(selected);
    --codeTicks_;
}

// A cell takes its column's alignment. A left-aligned column is what the
// list draws for a cell that has none: its cells are left as they are,
// which spares each new cell a second change of the item.
void ListView::alignLikeHeader(QTreeWidgetItem* item, int column) const {
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const int alignment = alignments_.value(column, left);
    if (alignment == left && !item->data(column, Qt::TextAlignmentRole).isValid()) return;
    item->setTextAlignment(column, Qt::Alignment(alignment));
}

QTreeWidgetItem* ListView::findKey(const QString& key) const {
    if (key.isEmpty()) return nullptr;
    return keys_.value(key.toCaseFolded(), nullptr);
}

void ListView::indexRows(int first, int last, bool add) {
    for (int i = first; i <= last; ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (add)
            rows_.insert(item);
        else
            rows_.remove(item);
        const QString key = item ? item->data(0, kKeyRole).toString() : QString();
        if (key.isEmpty()) continue;
        if (add)
            keys_.insert(key.toCaseFolded(), item);
        else
            keys_.remove(key.toCaseFolded());
    }
}

void ListView::onItemChanged(QTreeWidgetItem* item, int column) {
    if (column != 0 || !checkboxes_) return;
    const int state = item->checkState(0);
    if (item->data(0, kTickRole).toInt() == state) return;
    const bool byUser = codeTicks_ == 0;
    ++codeTicks_;
    item->setData(0, kTickRole, state);
    --codeTicks_;
    if (byUser) emit ItemCheck(ListItem(this, item));
}

// The widest cell of each column as the view draws it. Asking the view's
// delegate for every cell shapes every text and costs more than filling the
// list; so each cell's width is first estimated from its characters'
// advances in its own font, in one pass over the rows for all columns, and
// in each column only the cells whose estimate comes near the widest are
// measured as drawn, the widest estimates first. The measures stop once no
// estimate left can reach the widest measured cell, allowing for what
// laying a text out adds to or takes from the sum of its characters
// (kerning, margins); past a few measures the rest is bounded from above.
QVector<int> ListView::measureCells() const {
    const int rows = topLevelItemCount();
    const int columns = columnCount();
    QVector<int> widths(columns, 0);
    if (rows == 0) return widths;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const qreal icon = option.decorationSize.width() + 4;
    const QFont plain = font();
    std::vector<CharacterAdvances> fonts;
    fonts.emplace_back(plain);
    // The font of a cell, by its place among the fonts met.
    auto fontFor = [&](const QVariant& fontData) -> int {
        if (!fontData.isValid()) return 0;
        const QFont f = fontData.value<QFont>().resolve(plain);
        for (size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i].font() == f) return int(i);
        fonts.emplace_back(f);
        return int(fonts.size() - 1);
    };
    struct Cell {
        qreal estimate;
        int row;
        int font;
        bool icon;
    };
    std::vector<std::vector<Cell>> cells(static_cast<size_t>(columns));
    for (auto& c : cells) c.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        const QTreeWidgetItem* item = topLevelItem(row);
        for (int column = 0; column < columns; ++column) {
            const QVariant display = item->data(column, Qt::DisplayRole);
            const QString* text = display.metaType().id() == QMetaType::QString
                                      ? static_cast<const QString*>(display.constData())
                                      : nullptr;
            const QString converted = text ? QString() : display.toString();
            if (!text) text = &converted;
            const bool hasIcon = item->data(column, Qt::DecorationRole).isValid();
            if (text->isEmpty() && !hasIcon) continue;
            const int font = fontFor(item->data(column, Qt::FontRole));
            qreal estimate = fonts[size_t(font)].width(*text);
            if (hasIcon) estimate += icon;
            cells[size_t(column)].push_back({estimate, row, font, hasIcon});
        }
    }
    // Enough measures to find the widest cell among those of nearly the same
    // estimate, however many rows the list holds.
    constexpr size_t kMeasures = 24;
    // How far a laid-out cell may exceed its estimate beyond the margins
    // the measured cells showed.
    const auto allowance = [](qreal estimate) { return 2 + estimate * 0.04; };
    for (int column = 0; column < columns; ++column) {
        std::vector<Cell>& columnCells = cells[size_t(column)];
        const size_t sorted = std::min(columnCells.size(), kMeasures + 1);
        std::partial_sort(columnCells.begin(), columnCells.begin() + std::ptrdiff_t(sorted), columnCells.end(),
                          [](const Cell& a, const Cell& b) { return a.estimate > b.estimate; });
        int widest = 0;
        qreal margins = -std::numeric_limits<qreal>::infinity();
        // Cells alike (text, font, icon or none) are drawn alike: each is laid out once.
        QHash<QString, int> drawnAlike;
        for (size_t i = 0; i < sorted; ++i) {
            const Cell& cell = columnCells[i];
            const qreal bound = cell.estimate + margins + allowance(cell.estimate);
            if (i > 0 && bound <= widest) break;
            if (i == kMeasures) {
                widest = std::max(widest, int(std::ceil(bound)));
                break;
            }
            const QTreeWidgetItem* item = topLevelItem(cell.row);
            const QString alike =
                item->text(column) + QChar(0) + QString::number(cell.font) + (cell.icon ? u'+' : u'-');
            auto known = drawnAlike.constFind(alike);
            if (known == drawnAlike.cend()) {
                const QModelIndex index = indexFromItem(const_cast<QTreeWidgetItem*>(item), column);
                known = drawnAlike.insert(alike, itemDelegateForIndex(index)->sizeHint(option, index).width());
            }
            const int drawn = *known;
            widest = std::max(widest, drawn);
            margins = std::max(margins, drawn - cell.estimate);
        }
        widths[column] = widest;
    }
    return widths;
}

void ListView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) contentWidths_.clear();
    QTreeWidget::changeEvent(event);
}

void ListView::keyPressEvent(QKeyEvent* event) {
    if (KeyDownSwallowed(*event, [this](int& code, int shift) { emit KeyDown(code, shift); })) return;
    int ch = CaracterTecla(*event);
    if (KeyPressSwallowed(*event, ch, [this](int& c) { emit KeyPress(c); })) return;
    QTreeWidget::keyPressEvent(event);
}

void ListView::mousePressEvent(QMouseEvent* event) {
    QTreeWidget::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    emit MouseDown(BotonRaton(event->button()), EstadoShift(event->modifiers()), PixelsToTwips(p.x()),
                   PixelsToTwips(p.y()));
}

void ListView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) emit Click();
}

}  // namespace Ui
