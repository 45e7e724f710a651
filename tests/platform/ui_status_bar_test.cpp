/*
 * Exercises the status bar, the tree view, the tab control, the name look-up and the simple
 * controls, mostly without showing a window. Panels and tree nodes follow the same pattern: they
 * are added to a collection, reached by a key whose case is ignored, and raise numbered errors for
 * bad requests. Several checks go through Qt's meta-object system, by method or property name, and
 * then read the result through the typed interface, so both routes must reach the same state.
 */
#include <gtest/gtest.h>

#include <QMetaObject>

#include "platform/error.h"
#include "platform/ui/busca_control.h"
#include "platform/ui/check_box.h"
#include "platform/ui/frame.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/tree_view.h"

#include "support/error_number.h"

TEST(StatusBar, PanelsByIndexFromOneAndByKeyWithoutCase) {
    Ui::StatusBar bar;
    // An index of -1 appends the panel, and an empty key leaves it reachable by position only.
    bar.Panels().Add(-1, QString(), QStringLiteral("detail"), 6000, Ui::sbrSpring);
    bar.Panels().Add(-1, QStringLiteral("STOCK"), QString(), 1800);
    // Inserting at 1 moves the others up: "detail" goes from 1 to 2 and STOCK from 2 to 3. The
    // checks below rely on these new positions.
    bar.Panels().Add(1, QStringLiteral("MENSAJE"));  // inserted in front
    EXPECT_EQ(bar.Panels().Count(), 3);
    EXPECT_EQ(bar.Panels().Item(1).Key(), "MENSAJE");
    EXPECT_EQ(bar.Panels().Item(2).Text(), "detail");
    bar.Panels().Item(QStringLiteral("stock")).setText(QStringLiteral("Stock: 12,5"));
    EXPECT_EQ(bar.Panels().Item(3).Text(), "Stock: 12,5");
    EXPECT_EQ(bar.Panels().Item(3).Width(), 1800);
    bar.Panels().Item(3).setToolTipText(QStringLiteral("Stock disponible"));
    EXPECT_EQ(bar.Panels().Item(QStringLiteral("Stock")).ToolTipText(), "Stock disponible");
    // Find answers a missing key with a null panel, whereas Item raises 35601 for the same key.
    EXPECT_TRUE(bar.Panels().Find(QStringLiteral("SERVER")).isNull());
    // With three panels the valid indexes are 1 to 3, so 0 and 4 test both sides of the range.
    EXPECT_EQ(errorOf([&] { bar.Panels().Item(0); }), 35600);
    EXPECT_EQ(errorOf([&] { bar.Panels().Item(4); }), 35600);
    EXPECT_EQ(errorOf([&] { bar.Panels().Item(QStringLiteral("SERVER")); }), 35601);
    // "Stock" collides with the existing "STOCK", because duplicates are also judged without case.
    EXPECT_EQ(errorOf([&] { bar.Panels().Add(-1, QStringLiteral("Stock")); }), 35602);

    // By name, for routines that reach any status bar.
    QMetaObject::invokeMethod(&bar, "setPanelText", Q_ARG(int, 1), Q_ARG(QString, "hola"));
    // The result of invokeMethod is not looked at, so this line is what proves that the name and
    // argument types matched. The call runs at once, as the bar lives in the calling thread.
    EXPECT_EQ(bar.Panels().Item(1).Text(), "hola");
    // Removing a panel renumbers those after it, which brings "detail" back from 2 to 1.
    bar.Panels().Remove(1);
    EXPECT_EQ(bar.Panels().Item(1).Text(), "detail");
}

TEST(TreeView, NodesByKeyAndRelationship) {
    Ui::TreeView tree;
    tree.Nodes().Add(QString(), Ui::tvwLast, QStringLiteral("D|"), QStringLiteral("Rubros"));
    tree.Nodes().Add(QStringLiteral("D|"), Ui::tvwChild, QStringLiteral("D|1|"), QStringLiteral("Uno"));
    tree.Nodes().Add(QStringLiteral("D|"), Ui::tvwChild, QStringLiteral("D|2|"), QStringLiteral("Dos"));
    // tvwPrevious places the node before its relative as a sibling, so the order under the root
    // becomes Uno, Tres, Dos.
    tree.Nodes().Add(QStringLiteral("D|2|"), Ui::tvwPrevious, QStringLiteral("D|3|"), QStringLiteral("Tres"));
    tree.Nodes().Add(QStringLiteral("D|1|"), Ui::tvwChild, QStringLiteral("D|1|5|"), QStringLiteral("Marca 5"));
    EXPECT_EQ(tree.Nodes().Count(), 5);
    Ui::TreeNode root = tree.Nodes().Item(QStringLiteral("d|"));
    // Children counts direct children only: three here, while the collection counts all five
    // nodes. The assertion also guards the child(1) access that follows.
    ASSERT_EQ(root.Children(), 3);
    EXPECT_EQ(root.item()->child(1)->text(0), "Tres");
    Ui::TreeNode brand = tree.Nodes().Item(QStringLiteral("D|1|5|"));
    EXPECT_EQ(brand.Parent().Key(), "D|1|");
    EXPECT_EQ(brand.Parent().Parent().Key(), "D|");
    EXPECT_TRUE(root.Parent().isNull());
    // Making a nested node visible has to expand its parent, which was never expanded explicitly.
    brand.EnsureVisible();
    EXPECT_TRUE(brand.Parent().Expanded());
    brand.setSelected(true);
    EXPECT_EQ(tree.SelectedItem().Key(), "D|1|5|");

    // A key that differs only in case is a duplicate (35602); a relative that does not exist is an
    // unknown element (35601).
    EXPECT_EQ(errorOf([&] { tree.Nodes().Add(QStringLiteral("D|"), Ui::tvwChild, QStringLiteral("d|1|")); }), 35602);
    EXPECT_EQ(errorOf([&] { tree.Nodes().Add(QStringLiteral("X|"), Ui::tvwChild, QStringLiteral("X|1|")); }), 35601);
    // Removing a node frees the keys of its whole branch.
    tree.Nodes().Remove(QStringLiteral("D|1|"));
    EXPECT_TRUE(tree.Nodes().Find(QStringLiteral("D|1|5|")).isNull());
    // Reusing the grandchild's key would raise 35602 if the removal had freed only the key of the
    // removed node.
    tree.Nodes().Add(QStringLiteral("D|"), Ui::tvwChild, QStringLiteral("D|1|5|"), QStringLiteral("again"));
    tree.Nodes().Clear();
    EXPECT_EQ(tree.Nodes().Count(), 0);
}

TEST(TreeView, ARootThatCollapsesCanBeExpandedAgainFromItsHandler) {
    Ui::TreeView tree;
    Ui::TreeNode root = tree.Nodes().Add(QString(), Ui::tvwLast, QStringLiteral("D|"), QStringLiteral("Rubros"));
    tree.Nodes().Add(QStringLiteral("D|"), Ui::tvwChild, QStringLiteral("D|1|"), QStringLiteral("Uno"));
    QObject::connect(&tree, &Ui::TreeView::Collapse, [](Ui::TreeNode node) {
        // Only the root reopens itself; other nodes may stay collapsed. Expanding does not emit
        // Collapse, so the handler does not call itself again.
        if (node.Key().compare(QStringLiteral("D|"), Qt::CaseInsensitive) == 0) node.setExpanded(true);
    });
    root.setExpanded(true);
    root.setExpanded(false);
    // No event loop runs in between, so the handler must have reopened the root inside the
    // setExpanded(false) call.
    EXPECT_TRUE(root.Expanded());
}

TEST(Controls, AWindowsControlIsFoundByNameWithoutCaseAndAbsentMeansNull) {
    QWidget window;
    auto* tabs = new Ui::TabControl(&window);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    tabs->addTab(new QWidget, QStringLiteral("Tareas"));
    tabs->addTab(new QWidget, QStringLiteral("Artículos"));
    EXPECT_EQ(Ui::BuscaControl<Ui::TabControl>(&window, QStringLiteral("sstab1")), tabs);
    EXPECT_EQ(Ui::BuscaControl<Ui::TabControl>(&window, QStringLiteral("SSTab2")), nullptr);
    // The name exists but belongs to a tab control: both type and name must match.
    EXPECT_EQ(Ui::BuscaControl<Ui::StatusBar>(&window, QStringLiteral("SSTab1")), nullptr);  // wrong kind
    EXPECT_EQ(Ui::BuscaControl<Ui::StatusBar>(nullptr, QStringLiteral("x")), nullptr);

    // Hiding a tab keeps the numbering, so the second tab is still index 1 afterwards.
    tabs->setTabVisible(0, false);
    EXPECT_FALSE(tabs->TabVisible(0));
    EXPECT_TRUE(tabs->TabVisible(1));
    EXPECT_EQ(tabs->TabCaption(1), "Artículos");
    // Starting from true makes a failed call by name show up, since the variable would then stay
    // true.
    bool visible = true;
    QMetaObject::invokeMethod(tabs, "TabVisible", Q_RETURN_ARG(bool, visible), Q_ARG(int, 0));
    EXPECT_FALSE(visible);
}

TEST(ControlesSimples, CheckBoxFrameAndProgressBar) {
    Ui::Frame frame(QStringLiteral("Datos del Parte"));
    auto* tick = new Ui::CheckBox(QStringLiteral("Imprimir Comprobante Testigo de Carga"), &frame);
    tick->setValue(Ui::CheckBox::vbChecked);
    EXPECT_EQ(tick->property("Value").toInt(), 1);
    tick->setValue(Ui::CheckBox::vbGrayed);
    EXPECT_EQ(tick->Value(), 2);
    tick->setValue(Ui::CheckBox::vbUnchecked);
    EXPECT_EQ(tick->Value(), 0);
    // A disabled frame makes its controls unreachable; they keep their own flag.
    frame.setEnabled(false);
    // Qt's isEnabled takes the ancestors into account, so it is false although the box itself was
    // never disabled.
    EXPECT_FALSE(tick->isEnabled());
    frame.setEnabled(true);
    EXPECT_TRUE(tick->isEnabled());
    EXPECT_EQ(frame.property("Caption").toString(), QStringLiteral("Datos del Parte"));

    Ui::ProgressBar bar;
    EXPECT_EQ(bar.Value(), 0);
    bar.setMax(50);
    // setProperty on an undeclared name would merely create a dynamic property, so the value is
    // read back through Value().
    bar.setProperty("Value", 49);
    EXPECT_EQ(bar.Value(), 49);
    EXPECT_EQ(bar.Max(), 50);
}
