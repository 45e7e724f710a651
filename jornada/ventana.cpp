// The storekeeper's hands: keys and clicks on the shown windows, answers to
// the boxes and handling of the dialogs, each by the action's own bits.

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QTimer>

#include "jornada/panolero.h"
#include "platform/ui/check_box.h"
#include "platform/ui/dialogs.h"

namespace Jornada {

namespace {

// The window the storekeeper works in. The offscreen platform has no window
// manager: an activation another window asked for earlier may arrive while
// he types, which on a desktop never takes the keyboard from the window he
// clicked in. A dialog on top keeps it.
QPointer<QWidget> gVentanaDeTrabajo;

// Keys that landed in the report's remarks box (a Tab out of the grid puts
// the keyboard there): what the storekeeper typed there is the remarks.
bool gEnObservaciones = false;

void notaObservaciones(QWidget* foco) {
    auto* box = qobject_cast<Ui::TextBox*>(foco);
    if (box && box->DataField().compare(QStringLiteral("ControladoPor"), Qt::CaseInsensitive) == 0)
        gEnObservaciones = true;
}

void sigueEnLaVentana() {
    QWidget* activa = QApplication::activeWindow();
    if (!gVentanaDeTrabajo || !gVentanaDeTrabajo->isVisible() || activa == gVentanaDeTrabajo) return;
    if (qobject_cast<QDialog*>(activa)) return;
    gVentanaDeTrabajo->activateWindow();
    (void)QTest::qWaitForWindowActive(gVentanaDeTrabajo, 1000);
}

}  // namespace

void JornadaTest::adelante(QWidget& w) {
    w.show();
    // A window that does not come forward takes the keys where it is; an
    // activation still on its way is let through first.
    for (int i = 0; i < 3; ++i) {
        w.activateWindow();
        (void)QTest::qWaitForWindowActive(&w, 2000);
        QApplication::processEvents();
        if (QApplication::activeWindow() == &w) break;
    }
    if (!qobject_cast<QDialog*>(&w)) gVentanaDeTrabajo = &w;
}

void JornadaTest::clic(QWidget* w) {
    if (usable(w)) QTest::mouseClick(w, Qt::LeftButton);
}

void JornadaTest::pulsa(const QString& nombre) {
    static const QHash<QString, Qt::Key> teclas = {
        {QStringLiteral("Enter"), Qt::Key_Return},   {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("Backtab"), Qt::Key_Tab},    {QStringLiteral("Up"), Qt::Key_Up},
        {QStringLiteral("Down"), Qt::Key_Down},      {QStringLiteral("Left"), Qt::Key_Left},
        {QStringLiteral("Right"), Qt::Key_Right},    {QStringLiteral("Escape"), Qt::Key_Escape},
        {QStringLiteral("Delete"), Qt::Key_Delete},  {QStringLiteral("Insert"), Qt::Key_Insert},
        {QStringLiteral("F2"), Qt::Key_F2},          {QStringLiteral("F3"), Qt::Key_F3},
        {QStringLiteral("F5"), Qt::Key_F5},          {QStringLiteral("F9"), Qt::Key_F9},
        {QStringLiteral("End"), Qt::Key_End},        {QStringLiteral("Home"), Qt::Key_Home},
    };
    if (nombre.startsWith(u'=')) {
        escribe(nombre.mid(1));
        return;
    }
    sigueEnLaVentana();
    QWidget* foco = QApplication::focusWidget();
    if (!foco) foco = QApplication::activeWindow();
    if (!foco || !teclas.contains(nombre)) return;
    notaObservaciones(foco);
    QTest::keyClick(foco, teclas.value(nombre), nombre == u"Backtab" ? Qt::ShiftModifier : Qt::NoModifier);
    // A storekeeper's next key comes after the window has answered this one.
    QApplication::processEvents();
}

bool JornadaTest::tecleadoEnObservaciones() { return std::exchange(gEnObservaciones, false); }

void JornadaTest::escribe(const QString& texto) {
    for (QChar c : texto) {
        sigueEnLaVentana();
        QWidget* foco = QApplication::focusWidget();
        if (!foco) foco = QApplication::activeWindow();
        if (!foco) return;
        notaObservaciones(foco);
        // What a keyboard types: a letter with Shift for its capital, each
        // character with its own key.
        const Qt::KeyboardModifiers mod = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        if (c.unicode() >= 32 && c.unicode() < 127)
            QTest::keyClick(foco, char(c.unicode()), mod);
        else
            QTest::sendKeyEvent(QTest::Click, foco, Qt::Key_unknown, QString(c), mod);
        QApplication::processEvents();
    }
}

void JornadaTest::pega(const QString& texto) {
    QApplication::clipboard()->setText(texto);
    if (QWidget* foco = QApplication::focusWidget()) QTest::keyClick(foco, Qt::Key_V, Qt::ControlModifier);
}

void JornadaTest::atajo(Qt::Key letra) {
    QWidget* foco = QApplication::focusWidget();
    if (!foco) return;
    QPointer<QWidget> ventana = foco->window();
    QTest::keyClick(foco, letra, Qt::AltModifier);
    // A button answers its accelerator as if clicked: it goes down, and is
    // released (and clicked) by a timer of its own; keys typed meanwhile
    // would land before the click moves the cursor or opens a window.
    for (int espera = 0; espera < 100 && ventana; ++espera) {
        bool abajo = false;
        for (const QAbstractButton* b : ventana->findChildren<QAbstractButton*>()) abajo = abajo || b->isDown();
        if (!abajo) break;
        QTest::qWait(10);
    }
    QApplication::processEvents();
}

bool JornadaTest::clicCelda(Ui::FlexGrid& g, int fila, int columna, bool doble) {
    // A click in a window brings it forward, as on any desktop.
    if (g.window() && g.window() != QApplication::activeWindow() && !qobject_cast<QDialog*>(QApplication::activeWindow()))
        adelante(*g.window());
    if (!usable(&g) || fila < g.FixedRows() || fila >= g.Rows() || g.isColumnHidden(columna) || g.ColWidth(columna) <= 0)
        return false;
    // A column scrolled out of sight is scrolled back first, as the
    // storekeeper drags the bar: his click lands where he sees the cell.
    if (const QRect c = g.cellRect(fila, columna); !c.isEmpty() && !g.viewport()->rect().contains(c.center()))
        g.setLeftCol(columna);
    const QRect r = Clics::CeldaEnVista(g, fila, columna);
    if (r.isEmpty() || !g.viewport()->rect().contains(r.center())) return false;
    if (doble)
        Clics::DobleEn(g.viewport(), r.center());
    else
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
    // His next key comes after the window has answered the click (a cell
    // left with a refused value takes the cursor back to it).
    QApplication::processEvents();
    return true;
}

void JornadaTest::pestanaCesta(FrmConsArticulos& c) {
    QTabBar* pestanas = c.SSTab2->tabBar();
    if (c.SSTab2->currentIndex() != 1 && usable(pestanas))
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
}

bool JornadaTest::cajaCabecera(const char* dataField, const QString& texto, bool enter) {
    Ui::TextBox* box = caja(dataField);
    if (!usable(box)) return false;
    QTest::mouseClick(box, Qt::LeftButton);
    if (QApplication::focusWidget() != box) return false;
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (texto.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        escribe(texto);
    if (enter) pulsa(QStringLiteral("Enter"));
    return true;
}

QStringList JornadaTest::cajasDesde(std::size_t marca) {
    QStringList out;
    const auto& cajas = dialogos->boxes();
    for (std::size_t i = marca; i < cajas.size(); ++i) out << cajas[i].text;
    return out;
}

void JornadaTest::falla(const QString& clase, const QString& texto) {
    if (gOpciones.omite.contains(clase)) {
        if (!omitidas_.contains(clase)) dice(QStringLiteral("jornada: (omitida) [") + clase + QStringLiteral("] ") + texto);
        omitidas_.insert(clase);
        return;
    }
    if (!falla_) falla_ = Falla{clase, texto};
}

// ---------------------------------------------------------------- boxes and dialogs

int JornadaTest::responde(const ScriptedDialogs::Box& b) {
    if (++cajasEnAccion_ > 60) {
        falla(QStringLiteral("cajas-sin-fin"), QStringLiteral("más de 60 cajas en un paso; la última: ") + b.text);
        return b.buttons == Ui::vbYesNo ? Ui::vbNo : Ui::vbCancel;
    }
    bool si = siguienteBit();
    // A stored report typed and changed is there to be corrected: the
    // replace question is mostly answered Yes.
    if (!si && b.text.contains(QStringLiteral("ya está grabado"))) si = siguienteBit();
    int respuesta = Ui::vbOK;
    switch (b.buttons) {
        case Ui::vbOKCancel: respuesta = si ? Ui::vbOK : Ui::vbCancel; break;
        case Ui::vbAbortRetryIgnore: respuesta = si ? Ui::vbIgnore : Ui::vbAbort; break;
        case Ui::vbYesNoCancel: respuesta = si ? Ui::vbYes : (siguienteBit() ? Ui::vbNo : Ui::vbCancel); break;
        case Ui::vbYesNo: respuesta = si ? Ui::vbYes : Ui::vbNo; break;
        case Ui::vbRetryCancel: respuesta = Ui::vbCancel; break;
        default: break;
    }
    if (preguntaVaciar_ && b.text.contains(QStringLiteral("vaciar"), Qt::CaseInsensitive) && respuesta == Ui::vbYes)
    {
        // The basket empties, however the click reached it (its own step,
        // or waiting behind an F5): the report's lines in it go from the
        // report when the basket is handed back.
        propiasCargadas_.clear();
        nombreSinComprobar_ = false;
        for (const LineaCesta& l : cesta_)
            if (l.origen > 0) quitadasCesta_ << l.origen;
        cesta_.clear();
    }
    // The save asks before it moves the lines left in another depot than the
    // header's: moved, they issue from the header's, and the lots chosen in
    // the other depot are chosen again (the save opens their dialogs).
    if (b.text.contains(QStringLiteral("¿Pasa ")) && respuesta == Ui::vbYes) {
        const QString cabecera = pantalla_.cab.deposito.trimmed();
        for (Linea& l : pantalla_.lineas)
            if (!l.deposito.isEmpty() && l.deposito.trimmed() != cabecera) {
                l.deposito.clear();
                l.conLotes = false;
                l.lotes.clear();
            }
    }
    respuestas_.append({b.text, respuesta});
    return respuesta;
}

void JornadaTest::enModal(QWidget& v) {
    // The window system gives the window the dialog was opened from its
    // keyboard back when the dialog closes.
    QPointer<QWidget> anterior = QApplication::activeWindow();
    struct Devuelve {
        QPointer<QWidget>& ventana;
        ~Devuelve() {
            QApplication::processEvents();
            if (ventana && ventana->isVisible() && QApplication::activeWindow() != ventana) {
                ventana->activateWindow();
                (void)QTest::qWaitForWindowActive(ventana, 1000);
            }
        }
    } devuelve{anterior};
    const int desplazamiento = (nDialogo_++ * 2) % 30;
    const int eleccion = accion_ ? int((accion_->dialogos >> desplazamiento) & 3u) : 2;
    if (modalPropio_) {
        auto propio = std::move(modalPropio_);
        modalPropio_ = nullptr;
        adelante(v);
        propio(v);
    } else if (auto* d = dynamic_cast<FrmCargaLotesySeries*>(&v)) {
        // The dialogs a save opens are mostly accepted: the storekeeper
        // pressed F5 to store the report, and leaves one now and then.
        const bool acepta = aceptaLotes_ || (enGrabacion_ && accion_ &&
                                             ((accion_->dialogos >> ((desplazamiento + 5) % 30)) & 7u) != 0);
        enLotes(*d, acepta ? eleccion & 1 : eleccion, desplazamiento);
    } else {
        // A pick list, the calendar, the work-order list: Enter takes what
        // is offered, Esc leaves.
        adelante(v);
        QWidget* foco = QApplication::focusWidget();
        if (!foco || foco->window() != &v) foco = &v;
        QTest::keyClick(foco, eleccion < 2 ? Qt::Key_Return : Qt::Key_Escape);
    }
    QApplication::processEvents();
    if (v.isVisible())
        if (auto* d = qobject_cast<QDialog*>(&v)) {
            if (auto* lotes = dynamic_cast<FrmCargaLotesySeries*>(d)) clic(lotes->CmdCancelar);
            if (d->isVisible()) d->reject();
        }
}

// The lot dialog: a quantity typed on a row, or the proposal taken, or the
// dialog left. What an accepted dialog showed in its visible columns, on the
// rows with a quantity, is what the line issues.
void JornadaTest::enLotes(FrmCargaLotesySeries& d, int eleccion, int desplazamiento) {
    ++cuentas_.dialogosLote;
    adelante(d);
    Ui::FlexGrid& g = *d.MSFlexGrid1;
    const std::uint32_t mas = accion_ ? (accion_->dialogos >> ((desplazamiento + 2) % 30)) : 0;
    // The row of the report the dialog is for: the one the storekeeper sees current.
    const int filaParte = FrmMvFermiat::existe() ? FrmMvFermiat::instancia().MSFlexGrid2->Row() : 0;
    const QString articulo = d.lblArticulo->text().section(QStringLiteral(" - "), 0, 0).trimmed();
    auto celdaVisible = [&g](int fila, int col) {
        return g.ColWidth(col) > 0 && !g.isColumnHidden(col) ? g.TextMatrix(fila, col).trimmed() : QString();
    };
    if (eleccion == 1 && g.Rows() > 1) {
        // A quantity typed into a row (sometimes moving there with Down
        // from the first), then the dialog accepted.
        const int fila = 1 + int(mas % std::uint32_t(g.Rows() - 1));
        const char* const cantidades[] = {"1", "2", "0", "4"};
        const QString texto = QString::fromLatin1(cantidades[(mas >> 4) & 3u]);
        if (clicCelda(g, fila, FrmCargaLotesySeries::ColCantidad)) {
            escribe(texto);
            pulsa(QStringLiteral("Enter"));
            if (celdaVisible(fila, 0).isEmpty() && celdaVisible(fila, 1).isEmpty() && numeroTecleado(texto) != 0)
                blancos_.insert(Maestro::clave(articulo));
        }
    }
    QStringList filasAlAceptar;
    QList<LoteVisto> vistos;
    auto leeFilas = [&] {
        vistos.clear();
        for (int r = 1; r < g.Rows(); ++r) {
            const double q = numeroTecleado(g.TextMatrix(r, FrmCargaLotesySeries::ColCantidad));
            if (q != 0) vistos.append({celdaVisible(r, 0), celdaVisible(r, 1), q});
        }
    };
    if (eleccion <= 1) {
        leeFilas();
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco && foco->window() == &d ? foco : static_cast<QWidget*>(&g), Qt::Key_F2);
    } else if (eleccion == 2) {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco && foco->window() == &d ? foco : static_cast<QWidget*>(&g), Qt::Key_Escape);
    } else {
        clic(d.CmdCancelar);
    }
    QApplication::processEvents();
    const bool aceptado = !d.isVisible() && d.result() == QDialog::Accepted;
    if (d.isVisible()) clic(d.CmdCancelar);
    if (gOpciones.traza) {
        QStringList t;
        for (const LoteVisto& v : vistos) t << v.lote + u'/' + v.serie + u'=' + QString::number(v.cantidad);
        dice(QStringLiteral("     diálogo de lotes de %1 en la fila %2: %3 %4").arg(articulo).arg(filaParte).arg(aceptado ? QStringLiteral("aceptado") : QStringLiteral("dejado"), t.join(u',')));
    }
    if (!aceptado) return;
    // The quantities may have been adjusted by its question: what the rows
    // hold once accepted is what was chosen, and the line's quantity.
    leeFilas();
    if (Linea* l = lineaDeFila(filaParte); l && Maestro::clave(l->codigo) == Maestro::clave(articulo)) {
        l->conLotes = true;
        l->lotes = vistos;
        l->cantidad = 0;
        for (const LoteVisto& v : vistos) l->cantidad += v.cantidad;
    } else {
        if (gOpciones.traza) {
            QStringList filas;
            for (const FilaVista& v : filasVistas()) filas << QString::number(v.fila) + u':' + v.codigo;
            dice(QStringLiteral("     lotes de %1 para la fila %2 sin línea del registro (filas %3)").arg(articulo).arg(filaParte).arg(filas.join(u' ')));
        }
        lotesDelPaso_.append({filaParte, articulo, vistos});
    }
}

// No window's input may run while a save holds the write lock: input that
// reaches any widget then is reported.
bool JornadaTest::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Shortcut: break;
        default: return false;
    }
    if (!objeto->isWidgetType() || !FrmMvFermiat::existe() || !FrmMvFermiat::instancia().Grabando) return false;
    if (cruda_.escrituraAbierta())
        falla(QStringLiteral("entrada-en-grabacion"),
              QStringLiteral("una entrada del usuario llegó a ") + objeto->objectName() + QStringLiteral(" (") +
                  QString::fromLatin1(objeto->metaObject()->className()) +
                  QStringLiteral(") con la transacción de escritura de una grabación abierta"));
    return false;
}

}  // namespace Jornada
