#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;

// The hidden window that owns the suite's shared popup menus. A caller pops a
// menu up by name, waits for the choice or the dismissal, then reads the
// response word of the item chosen from PRespuesta.
//
// Every menu is a QMenu child of the window whose objectName is the menu's
// name; every item is a QAction with the item's name as objectName, and so is
// every submenu (its QMenu and its menuAction). The elements of an item array
// all carry the array's name as objectName and their index in the dynamic
// property "Index"; a caller loads the elements it needs (element 0 always
// exists), gives them captions and Tags (dynamic property "Tag"), and pops the
// menu up. Names are looked up without regard to case.
class FrmMenus : public QWidget {
    Q_OBJECT
public:
    // The one window of the program, created and loaded (hidden) on first use.
    static FrmMenus& instancia();

    // A window of its own; the program uses instancia(), tests build fresh ones.
    explicit FrmMenus(QWidget* parent = nullptr);

    // The response word of the last item that answered; "" after the load.
    QString PRespuesta;

    // Hides the window; it stays loaded.
    void Salir();

    // Shows the named menu at the mouse position and returns once the user has
    // chosen or dismissed it (the chosen item's handler has run by then).
    // An unknown name raises an invalid-argument error.
    void PopupMenu(const QString& menuName);

    // The named popup menu, or a submenu of one by its name; nullptr if none.
    QMenu* Menu(const QString& name) const;
    // The 37 popup menus in the order the window defines them.
    const QList<QMenu*>& Menus() const { return menus_; }

    // An item of the named menu (searched through its submenus): a plain item,
    // a submenu's action, or the element `index` of an item array (index -1
    // stands for element 0). nullptr when there is no such item or element.
    QAction* Item(const QString& menuName, const QString& itemName, int index = -1) const;

    // Item arrays: loads element `index` (a copy of element 0's caption, shown
    // after the array's last element), or returns it when already loaded.
    QAction* CargaElemento(const QString& arrayName, int index);
    // Unloads element `index`; element 0 and missing elements are left alone.
    void DescargaElemento(const QString& arrayName, int index);
    // The loaded elements of an array, by index.
    QList<QAction*> Elementos(const QString& arrayName) const;

    // The free text a caller attaches to an item (used by the item arrays).
    static QString Tag(const QAction* item);
    static void SetTag(QAction* item, const QString& tag);
    // The index of an item array's element (0 for any other item).
    static int Index(const QAction* item);

private:
    // How an item answers when it is clicked.
    enum class Forma {
        Responde,         // the word
        RespondeYOculta,  // the word, then hides the window
        Oculta,           // hides the window, the word stays
        MarcaYResponde,   // ticks itself, then the word
        RespondeTag,      // array: the clicked element's Tag
        RespondeCaption,  // array: the clicked element's caption without blanks around it, then hides
        SinRespuesta,     // no handler: the word stays
    };
    struct Entrada;

    void Form_Load();
    void construye(QMenu* menu, const QList<Entrada>& entradas);
    void conecta(QAction* item, Forma forma, const QString& palabra);
    void Item_Click(QAction* item, Forma forma, const QString& palabra);
    QAction* elemento(const QString& arrayName, int index) const;

    QList<QMenu*> menus_;
    QHash<QString, Forma> formaArreglo_;  // by the array's name in lower case
};
