#include "platform/ui/text_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>
#include <algorithm>
#include <utility>

#include "platform/ui/keys.h"
#include "platform/ui/twips.h"

namespace Ui {

namespace {
// QLineEdit's own "no limit".
constexpr int kSinLimite = 32767;

bool esSalto(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85) ||
           c == u'\v' || c == u'\f';
}

// A box holds one line: a line break that reaches it (pasted, dropped, or in
// a text given to it) becomes a blank, as the box shows it, so the text kept
// is the text seen. A carriage return and line feed together are one break.
class UnaLinea final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int& pos) const override {
        if (std::none_of(texto.cbegin(), texto.cend(), esSalto)) return Acceptable;
        QString una;
        una.reserve(texto.size());
        int nuevaPos = pos;
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const QChar c = texto.at(i);
            if (!esSalto(c)) {
                una += c;
                continue;
            }
            una += u' ';
            if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n') {
                if (i + 1 < pos) --nuevaPos;
                ++i;
            }
        }
        texto = una;
        pos = std::min(nuevaPos, int(una.size()));
        return Acceptable;
    }
};

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) { setValidator(new UnaLinea(this)); }

TextBox::TextBox(const QString& arrayName, int index, QWidget* parent) : QLineEdit(parent), index_(index) {
    setObjectName(arrayName);
    setValidator(new UnaLinea(this));
}

int TextBox::MaxLength() const { return maxLength() >= kSinLimite ? 0 : maxLength(); }

void TextBox::setMaxLength(int length) { QLineEdit::setMaxLength(length <= 0 ? kSinLimite : length); }

int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TextBox::setSelStart(int start) {
    deselect();
    setCursorPosition(start);
}

void TextBox::setSelLength(int length) { setSelection(SelStart(), length); }

int TextBox::Left() const { return PixelsToTwips(x()); }
int TextBox::Top() const { return PixelsToTwips(y()); }
int TextBox::Width() const { return PixelsToTwips(width()); }
int TextBox::Height() const { return PixelsToTwips(height()); }

void TextBox::Move(int left, int top, int width, int height) { setGeometry(TwipsRect(left, top, width, height)); }

void TextBox::keyPressEvent(QKeyEvent* event) {
    if (KeyDownSwallowed(*event, [this](int& code, int shift) { emit KeyDown(code, shift); })) return;
    const int typed = CaracterTecla(*event);
    if (typed == 0) {
        // Alt+letter belongs to the window's buttons: it types nothing here,
        // also when the button it names is disabled.
        if (LetraConAlt(*event)) {
            event->ignore();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    int ch = typed;
    emit KeyPress(ch);
    if (ch == 0) {
        event->accept();
        return;
    }
    if (ch == typed || ch < 32) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The handler chose another character: type that one instead.
    QKeyEvent replaced(event->type(), 0, event->modifiers(), QString(QChar(ch)));
    QLineEdit::keyPressEvent(&replaced);
    event->accept();
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit GotFocus();
    // A click gives the focus before it reaches the box; the box selects
    // nothing of its own then, so a selection now is the handlers'.
    seleccionDelFoco_ = event->reason() == Qt::MouseFocusReason && hasSelectedText();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    seleccionDelFoco_ = false;
    QLineEdit::focusOutEvent(event);
    emit LostFocus();
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    const bool conservaSeleccion = std::exchange(seleccionDelFoco_, false) && event->button() == Qt::LeftButton &&
                                   !(event->modifiers() & Qt::ShiftModifier);
    const QPoint p = event->position().toPoint();
    emit MouseDown(BotonRaton(event->button()), EstadoShift(event->modifiers()), PixelsToTwips(p.x()), PixelsToTwips(p.y()));
    if (conservaSeleccion && hasSelectedText()) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

}  // namespace Ui
