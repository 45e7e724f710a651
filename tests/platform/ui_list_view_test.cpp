#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include "platform/error.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_view.h"
#include "platform/ui/twips.h"
#include "support/ancho_celda.h"
#include "support/error_number.h"
#include "support/heap_en_uso.h"

namespace {

// The work-order list of the consumption window: four columns and ticks.
struct WorkOrderList {
    WorkOrderList() {
        list.setCheckboxes(true);
        list.ColumnHeaders().Clear();
        list.ColumnHeaders().Add(QStringLiteral("Orden Trabajo"), 1800);
        list.ColumnHeaders().Add(QStringLiteral("Cuenta"), 1000);
        list.ColumnHeaders().Add(QStringLiteral("Cliente"), 3400);
        list.ColumnHeaders().Add(QStringLiteral("Fecha"), 1100);
        add("OT  000100000123A 0", "000100000123A 0", "C01", "zeta", "01/02/2026");
        add("OT  000100000124A 0", "000100000124A 0", "C02", "Alfa", "02/02/2026");
        add("OT  000100000125A 0", "000100000125A 0", "C03", "beta", "03/02/2026");
        QObject::connect(&list, &Ui::ListView::ItemCheck, [this](Ui::ListItem item) {
            ticks << QStringLiteral("%1 %2").arg(item.Key(), item.Checked() ? "on" : "off");
        });
    }
    void add(const char* key, const char* text, const char* account, const char* name, const char* date) {
        Ui::ListItem item = list.ListItems().Add(QString::fromLatin1(key), QString::fromLatin1(text));
        item.setSubItems(1, QString::fromLatin1(account));
        item.setSubItems(2, QString::fromLatin1(name));
        item.setSubItems(3, QString::fromLatin1(date));
    }
    // A click on the item's tick box, where the user clicks.
    void clickTickBox(const Ui::ListItem& item) {
        QStyleOptionViewItem option;
        option.initFrom(list.viewport());
        option.rect = list.visualItemRect(item.item());
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.checkState = item.item()->checkState(0);
        option.widget = &list;
        const QRect box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center());
    }
    Ui::ListView list;
    QStringList ticks;
};

}  // namespace

TEST(ListView, ItsTickHandlerRunsForTheUsersTicksOnly) {
    WorkOrderList f;
    f.list.resize(600, 300);
    f.list.show();
    Ui::ListItem first = f.list.ListItems().Item(1);
    Ui::ListItem second = f.list.ListItems().Item(2);

    // Ticks set by code, as the launch preselection does, run nothing.
    first.setChecked(true);
    EXPECT_TRUE(first.Checked());
    first.setChecked(false);
    EXPECT_TRUE(f.ticks.isEmpty());

    // The user's click on a tick box runs the handler with the item's new state.
    f.clickTickBox(second);
    EXPECT_TRUE(second.Checked());
    EXPECT_EQ(f.ticks, QStringList{"OT  000100000124A 0 on"});
    f.clickTickBox(second);
    EXPECT_EQ(f.ticks.last(), "OT  000100000124A 0 off");

    // So does the space bar on the current item.
    f.list.setFocus();
    f.list.setCurrentItem(first.item());
    QTest::keyClick(&f.list, Qt::Key_Space);
    EXPECT_EQ(f.ticks.last(), "OT  000100000123A 0 on");
    EXPECT_EQ(f.ticks.size(), 3);

    // Changing an item's texts is no tick.
    first.setSubItems(2, QStringLiteral("renamed"));
    EXPECT_EQ(f.ticks.size(), 3);
}

TEST(ListView, ItemsHaveKeysSubItemsAndPositions) {
    WorkOrderList f;
    EXPECT_EQ(f.list.ColumnHeaders().Count(), 4);
    EXPECT_EQ(f.list.ColumnHeaders().Text(3), "Cliente");
    EXPECT_EQ(f.list.ColumnHeaders().Width(1), 1800);
    EXPECT_EQ(f.list.ListItems().Count(), 3);
    Ui::ListItem item = f.list.ListItems().Item(QStringLiteral("ot  000100000125a 0"));  // keys ignore case
    EXPECT_EQ(item.Text(), "000100000125A 0");
    EXPECT_EQ(item.SubItems(2), "beta");
    EXPECT_EQ(item.Index(), 3);
    EXPECT_EQ(errorOf([&] { f.list.ListItems().Add(QStringLiteral("OT  000100000123A 0"), "dup"); }), 35602);
    EXPECT_EQ(errorOf([&] { f.list.ListItems().Item(QStringLiteral("none")); }), 35601);
    EXPECT_EQ(errorOf([&] { f.list.ListItems().Item(4); }), 35600);
    EXPECT_TRUE(f.list.ListItems().Find(QStringLiteral("none")).isNull());
    f.list.ListItems().Remove(1);
    EXPECT_EQ(f.list.ListItems().Count(), 2);
    EXPECT_EQ(item.Index(), 2);
    f.list.ListItems().Clear();
    EXPECT_EQ(f.list.ListItems().Count(), 0);
    EXPECT_TRUE(item.isNull());
    EXPECT_EQ(f.list.ColumnHeaders().Count(), 4);
}

TEST(ListView, SortsByTheTextOfTheSortColumnAndKeepsNewItemsInOrder) {
    WorkOrderList f;
    auto names = [&] {
        QStringList out;
        for (int i = 1; i <= f.list.ListItems().Count(); ++i) out << f.list.ListItems().Item(i).SubItems(2);
        return out;
    };
    int clicked = 0;
    QObject::connect(&f.list, &Ui::ListView::ColumnClick, [&](int index) { clicked = index; });
    f.list.resize(600, 300);
    f.list.show();
    const int x = f.list.header()->sectionViewportPosition(2) + 10;
    QTest::mouseClick(f.list.header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(clicked, 3);  // "Cliente", from 1

    f.list.setSortKey(clicked - 1);
    f.list.setSorted(true);
    EXPECT_EQ(names(), (QStringList{"Alfa", "beta", "zeta"}));  // without regard to case
    f.add("OT  000100000126A 0", "000100000126A 0", "C04", "Gama", "04/02/2026");
    EXPECT_EQ(names(), (QStringList{"Alfa", "beta", "Gama", "zeta"}));
    f.list.setSortOrder(Ui::lvwDescending);
    EXPECT_EQ(names(), (QStringList{"zeta", "Gama", "beta", "Alfa"}));
}

TEST(ListView, SmallIconsComeFromTheImageListByIndexOrKey) {
    Ui::ImageList images;
    QPixmap red(16, 16), blue(16, 16);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    EXPECT_EQ(images.Add(QIcon(red), QStringLiteral("PR"), QStringLiteral("PR")), 1);
    EXPECT_EQ(images.Add(QIcon(blue), QString(), QStringLiteral("Generico")), 2);
    EXPECT_EQ(errorOf([&] { images.Add(QIcon(red), QStringLiteral("pr")); }), 35602);
    EXPECT_EQ(images.IndexOf(QStringLiteral("pr")), 1);
    EXPECT_EQ(images.Tag(2), "Generico");

    Ui::ListView list;
    list.setSmallIcons(&images);
    list.ColumnHeaders().Add(QStringLiteral("Comprobante"));
    Ui::ListItem a = list.ListItems().Add(QString(), QStringLiteral("a"), 2);
    Ui::ListItem b = list.ListItems().Add(QString(), QStringLiteral("b"));
    b.setSmallIcon(QStringLiteral("PR"));
    EXPECT_EQ(a.SmallIcon(), 2);
    EXPECT_EQ(b.SmallIcon(), 1);
    EXPECT_FALSE(a.item()->icon(0).isNull());
    EXPECT_TRUE(list.ListItems().Add(QString(), QStringLiteral("c")).item()->icon(0).isNull());
}

// What a column needs for its widest cell, as the list draws it, over a
// thousand rows: among many texts of nearly the same width, a short text of
// wide letters, a long one of narrow letters, a bold cell and cells with an
// icon. The measure follows the cells as they change and as rows go.
TEST(ListView, ContentWidthIsTheWidestCellAsDrawn) {
    Ui::ImageList images;
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    images.Add(QIcon(icon));
    Ui::ListView list;
    list.setSmallIcons(&images);
    list.ColumnHeaders().Add(QStringLiteral("Código"));
    list.ColumnHeaders().Add(QStringLiteral("Descripción"));
    list.ColumnHeaders().Add(QStringLiteral("Stock"), -1, Ui::lvwColumnRight);
    for (int i = 0; i < 1000; ++i) {
        Ui::ListItem item = list.ListItems().Add(QString(), QString::number(100000 + i), i % 3 == 0 ? 1 : 0);
        item.setSubItems(1, QStringLiteral("Artículo de prueba %1 (x 1)").arg(100000 + i));
        if (i % 100 == 0) item.setSubItems(2, QString::number(i * 2.5));
    }
    list.ListItems().Item(500).setText(QStringLiteral("WWWWWW"));
    list.ListItems().Item(501).setText(QStringLiteral("iiiiiiiiiiiiiiiiii"));
    // The same letters as its neighbours, wider only by its bold font.
    list.ListItems().Item(700).setBold(1, true);
    list.resize(800, 400);
    list.show();

    const auto expectWhole = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int c = 0; c < 3; ++c) {
            const int widest = AnchoCelda::MasAncha(list, c);
            const int measured = Ui::TwipsToPixels(list.ColumnHeaders().ContentWidth(c + 1));
            EXPECT_GE(measured, widest) << "column " << c;
            // Never much more than the widest cell: a few pixels of allowance.
            EXPECT_LE(measured, widest + 4 + widest / 20) << "column " << c;
        }
    };
    expectWhole("as filled");
    list.ListItems().Item(900).setSubItems(1, QStringLiteral("Artículo de prueba 900 (x 1) con una nota más larga"));
    expectWhole("a longer cell written");
    list.ListItems().Remove(900);
    expectWhole("its row removed");
    list.ListItems().Clear();
    EXPECT_EQ(list.ColumnHeaders().ContentWidth(2), 0);
}

// Rows made whole before they join the list go in at once: in order at the
// end, or each in its place in a sorted list, keys indexed, texts aligned as
// their columns, icons set; a repeated key or a text beyond the columns adds
// none of them. Handles follow their rows however the rows come and go.
TEST(ListView, RowsMadeWholeJoinTheListAtOnce) {
    WorkOrderList f;
    Ui::ImageList images;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    images.Add(QIcon(red));
    f.list.setSmallIcons(&images);
    f.list.ColumnHeaders().Add(QStringLiteral("Importe"), -1, Ui::lvwColumnRight);
    int inserted = 0;
    QObject::connect(f.list.model(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });

    const QList<Ui::ListItem> added = f.list.ListItems().Add(QList<Ui::ListRow>{
        {QStringLiteral("OT  000100000126A 0"), {"000100000126A 0", "C04", "Gama", QString(), "10"}, 1},
        {QStringLiteral("OT  000100000127A 0"), {"000100000127A 0", "C05", "delta", "05/02/2026", "7.5"}, 0},
    });
    EXPECT_EQ(inserted, 1);
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added[0].Index(), 4);
    EXPECT_EQ(added[1].Index(), 5);
    EXPECT_EQ(f.list.ListItems().Item(QStringLiteral("ot  000100000127a 0")).SubItems(2), "delta");
    EXPECT_EQ(added[0].SubItems(3), "");
    EXPECT_FALSE(added[0].item()->data(3, Qt::DisplayRole).isValid());  // a null text leaves its cell unset
    EXPECT_EQ(added[1].item()->textAlignment(4), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(added[0].SmallIcon(), 1);
    EXPECT_FALSE(added[0].item()->icon(0).isNull());
    EXPECT_EQ(added[1].SmallIcon(), 0);
    EXPECT_EQ(added[0].item()->checkState(0), Qt::Unchecked);  // the list's ticks, unticked, tell no one
    EXPECT_TRUE(f.ticks.isEmpty());

    // Nothing goes in when one row is wrong.
    EXPECT_EQ(errorOf([&] {
                  f.list.ListItems().Add(
                      QList<Ui::ListRow>{{QStringLiteral("nueva"), {"x"}, 0}, {QStringLiteral("NUEVA"), {"y"}, 0}});
              }),
              35602);
    EXPECT_EQ(errorOf([&] {
                  f.list.ListItems().Add(QList<Ui::ListRow>{{QString(), {"x", "1", "2", "3", "4", "5"}, 0}});
              }),
              35600);
    EXPECT_EQ(f.list.ListItems().Count(), 5);

    // In a sorted list each row takes its place.
    f.list.setSortKey(2);
    f.list.setSorted(true);
    f.list.ListItems().Add(QList<Ui::ListRow>{{QString(), {"a", "", "Omega"}, 0}, {QString(), {"b", "", "Beta2"}, 0}});
    QStringList names;
    for (int i = 1; i <= f.list.ListItems().Count(); ++i) names << f.list.ListItems().Item(i).SubItems(2);
    EXPECT_EQ(names, (QStringList{"Alfa", "beta", "Beta2", "delta", "Gama", "Omega", "zeta"}));

    // A handle tells its row is gone, however it went.
    Ui::ListItem gama = f.list.ListItems().Item(QStringLiteral("OT  000100000126A 0"));
    EXPECT_FALSE(gama.isNull());
    delete f.list.takeTopLevelItem(gama.Index() - 1);
    EXPECT_TRUE(gama.isNull());
    EXPECT_EQ(gama.SubItems(2), "");
    Ui::ListItem delta = added[1];
    EXPECT_EQ(delta.SubItems(2), "delta");
    f.list.clear();
    EXPECT_TRUE(delta.isNull());
}

// The work orders' list has its headers cleared and added again at every
// search: it must not grow by them, however long the window stays open.
TEST(ListView, HeadersClearedAndAddedAgainKeepNoMemory) {
    WorkOrderList f;
    f.list.resize(600, 300);
    f.list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.list));
    auto recarga = [&] {
        f.list.ColumnHeaders().Clear();
        f.list.ColumnHeaders().Add(QStringLiteral("Orden Trabajo"), 1800);
        f.list.ColumnHeaders().Add(QStringLiteral("Cuenta"), 1000);
        f.list.ColumnHeaders().Add(QStringLiteral("Cliente"), 3400, Ui::lvwColumnRight);
        f.list.ColumnHeaders().Add(QStringLiteral("Fecha"), 1100);
        // The window's events run between two searches, as they do for the user.
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < 100; ++i) recarga();
    const double porRecarga = HeapPorVezEnLaRondaMediana(5, 60, recarga);
    EXPECT_LT(porRecarga, 8) << porRecarga << " bytes each time the headers are added again";

    // The list is the same as after its first load: its titles, their
    // alignment and widths, and its rows.
    ASSERT_EQ(f.list.ColumnHeaders().Count(), 4);
    EXPECT_EQ(f.list.columnCount(), 4);
    EXPECT_EQ(f.list.ColumnHeaders().Text(1), "Orden Trabajo");
    EXPECT_EQ(f.list.ColumnHeaders().Text(4), "Fecha");
    EXPECT_EQ(f.list.headerItem()->textAlignment(2), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(f.list.columnWidth(1), Ui::TwipsToPixels(1000));
    EXPECT_EQ(f.list.ListItems().Count(), 3);
    EXPECT_EQ(f.list.ListItems().Item(2).SubItems(2), "Alfa");
    f.list.ColumnHeaders().Clear();
    EXPECT_EQ(f.list.ColumnHeaders().Count(), 0);
    EXPECT_EQ(f.list.columnCount(), 1);
    EXPECT_EQ(f.list.headerItem()->text(0), "");
}
