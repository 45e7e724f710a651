#pragma once

#include <QLineEdit>
#include <QString>

namespace Ui {

// A text box: a line edit that also carries the field it is bound to
// (DataField), a free Tag (the look-up a window offers for it), its index in
// its control array and the kind of value it takes (TipoCampo), and that
// raises the key events with the desktop's key codes. MaxLength 0 means no
// limit. Positions and sizes are in twips.
class TextBox : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QString DataField READ DataField WRITE setDataField)
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(int Index READ Index WRITE setIndex)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(int SelStart READ SelStart WRITE setSelStart)
    Q_PROPERTY(int SelLength READ SelLength WRITE setSelLength)
    Q_PROPERTY(int TipoCampo READ TipoCampo WRITE setTipoCampo)

public:
    // What a field takes; the key filter of the form library follows it.
    enum Tipo : int { Texto = 0, Numerico = 1, Fecha = 2 };

    explicit TextBox(QWidget* parent = nullptr);
    // A member of a control array: its object name is the array's name.
    TextBox(const QString& arrayName, int index, QWidget* parent = nullptr);

    QString Text() const { return text(); }
    QString DataField() const { return dataField_; }
    void setDataField(const QString& field) { dataField_ = field; }
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    int MaxLength() const;
    void setMaxLength(int length);
    // -1 when the box is not a member of a control array.
    int Index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const { return selectedText().size(); }
    void setSelLength(int length);
    int TipoCampo() const { return tipo_; }
    void setTipoCampo(int tipo) { tipo_ = tipo; }
    QString Name() const { return objectName(); }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int left, int top, int width, int height);

signals:
    // Handlers may set the key code or the character to 0 to swallow the key,
    // or change the character to type another one.
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void GotFocus();
    void LostFocus();
    // Mouse button pressed: button 1 left, 2 right, 4 middle; x and y in twips.
    void MouseDown(int button, int shift, int x, int y);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The click that gave the box the focus found a selection made by the
    // box's GotFocus handlers: that click keeps it instead of placing the
    // cursor, so the box behaves as when the focus came by a key.
    bool seleccionDelFoco_ = false;
    QString dataField_;
    QString tag_;
    int index_ = -1;
    int tipo_ = Texto;
};

}  // namespace Ui
