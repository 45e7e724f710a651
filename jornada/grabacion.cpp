// F5 as a storekeeper presses it: the save, its question and its refusals.
// A refusal is mostly followed by what its box asks, typed where it put the
// keyboard, and F5 again. What a save stored is judged field by field
// against the walker's record; what a refused save left must be nothing.

#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>

#include "common/regional.h"
#include "jornada/panolero.h"
#include "voucher_class/grilla_parte.h"

namespace Jornada {

using namespace GrillaParte;

namespace {

QString huella(BaseCruda& cruda) {
    return cruda
        .filas(QStringLiteral("SELECT (SELECT COUNT(*) || '/' || IFNULL(ROUND(SUM(Cantidad), 6), 0) || '/' || "
                              "IFNULL(MAX(ID), 0) FROM V_MV_STOCK), (SELECT COUNT(*) FROM MV_ASIENTOS), "
                              "(SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'), "
                              "(SELECT COUNT(*) FROM V_MV_CPTEAcciones)"))
        .join(u';');
}

QHash<QString, double> saldosLotes(BaseCruda& cruda) {
    QHash<QString, double> out;
    for (const QString& f : cruda.filas(QStringLiteral(
             "SELECT UPPER(IDARTICULO) || '/' || TRIM(IDDEPOSITO) || '/' || IFNULL(UPPER(NROLOTE), '') || '/' || "
             "IFNULL(UPPER(NROSERIE), ''), SUM(CANTIDAD) FROM STK_SERIES_Y_LOTES WHERE NROLOTE IS NOT NULL OR "
             "NROSERIE IS NOT NULL GROUP BY 1")))
        out.insert(f.section(u'|', 0, 0), f.section(u'|', 1, 1).toDouble());
    return out;
}

}  // namespace

QString JornadaTest::claveEsperada() {
    if (numeroTecleado_) return pantalla_.cab.clave;
    // The number the window proposed, as its boxes show it.
    return QStringLiteral("%1%2%3")
        .arg(textoCaja("SUCURSAL").trimmed().rightJustified(4, u'0'), textoCaja("NUMERO").trimmed().rightJustified(8, u'0'),
             textoCaja("LETRA").trimmed().toUpper());
}

void JornadaTest::graba(bool conClicEnConsulta) {
    FrmMvFermiat& w = parte();
    // A report that shows no line is seldom saved: the storekeeper sees
    // there is nothing to issue, and only now and then tries.
    if (filasVistas().isEmpty() && !(siguienteBit() && siguienteBit())) return;
    QString cajaAnterior;
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        adelante(w);
        // What the storekeeper sees as he presses F5 is what he saves.
        sigueLoVisto(false, QString());
        ++cuentas_.f5;
        const QString auditoria = cruda_.valor(QStringLiteral("SELECT IFNULL(MAX(ID), 0) FROM V_MV_CPTEAcciones"));
        const QString antes = huella(cruda_);
        const QHash<QString, double> lotesAntes = saldosLotes(cruda_);
        const std::size_t marca = marcaCajas();
        respuestas_.clear();
        // The number the save must take, read before the window moves on to the next.
        const QString esperada = claveEsperada();
        if (conClicEnConsulta && vuelta == 0) {
            // The storekeeper clicks "Vaciar" in the lookup while the save
            // runs: the click waits in the queue when F5 is pressed.
            if (FrmConsArticulos* c = consulta(); c && c->isVisible() && c->CmdVaciar->isVisible()) {
                const QPoint centro = c->CmdVaciar->rect().center();
                QCoreApplication::postEvent(c->CmdVaciar, new QMouseEvent(QEvent::MouseButtonPress, centro,
                                                                          c->CmdVaciar->mapToGlobal(centro),
                                                                          Qt::LeftButton, Qt::LeftButton, {}));
                QCoreApplication::postEvent(c->CmdVaciar, new QMouseEvent(QEvent::MouseButtonRelease, centro,
                                                                          c->CmdVaciar->mapToGlobal(centro),
                                                                          Qt::LeftButton, Qt::NoButton, {}));
                preguntaVaciar_ = true;
            }
        }
        enGrabacion_ = true;
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco && foco->window() == &w ? foco : static_cast<QWidget*>(&w), Qt::Key_F5);
        enGrabacion_ = false;
        QApplication::processEvents();
        const QStringList nuevas = cruda_.filas(
            QStringLiteral("SELECT TRIM(IdComprobante), Tipo_accion FROM V_MV_CPTEAcciones WHERE TC = 'PE' AND ID > ") +
            auditoria + QStringLiteral(" ORDER BY ID"));
        if (nuevas.size() > 1) {
            falla(QStringLiteral("grabacion-doble"), QStringLiteral("un F5 grabó más de un parte: ") + nuevas.join(u", "));
            return;
        }
        if (!nuevas.isEmpty()) {
            const QHash<QString, double> lotesDespues = saldosLotes(cruda_);
            for (auto it = lotesDespues.cbegin(); it != lotesDespues.cend(); ++it)
                if (it.value() < -1e-6 && it.value() < lotesAntes.value(it.key()) - 1e-6)
                    falla(QStringLiteral("lote-bajo-cero"), QStringLiteral("la grabación llevó ") + it.key() +
                                                                QStringLiteral(" de %1 a %2")
                                                                    .arg(lotesAntes.value(it.key()))
                                                                    .arg(it.value()));
            juzgaGrabado(nuevas.first().section(u'|', 0, 0), nuevas.first().section(u'|', 1, 1) == u"M", marca, esperada);
            return;
        }
        ++cuentas_.rechazados;
        // Refused or abandoned: nothing of it is stored.
        const QString despues = huella(cruda_);
        if (despues != antes)
            falla(QStringLiteral("grabacion-rechazada-guarda"),
                  QStringLiteral("una grabación que no se hizo cambió la base: antes ") + antes +
                      QStringLiteral(", después ") + despues);
        // The replace question answered No, or no box at all: the storekeeper stops here.
        const QStringList cajas = cajasDesde(marca);
        // Mostly, the storekeeper does what the box asks and saves again.
        if (cajas.isEmpty() || respuestaA(QStringLiteral("ya está grabado")) == Ui::vbNo ||
            !(siguienteBit() || siguienteBit()))
            return;
        ++cuentas_.cajasSeguidas;
        Accion pedido;
        pedido.texto = cajas.last();
        // Refused again for the same line: the storekeeper gives up issuing it.
        pedido.a = cajas.last() == cajaAnterior ? 1 : 0;
        cajaAnterior = cajas.last();
        ultimaCaja_ = cajas.last();
        corrige(pedido);
        if (gOpciones.traza) {
            QStringList registro;
            for (const Linea& l : pantalla_.lineas) registro << textoLinea(l);
            dice(QStringLiteral("     tras «%1»: registro [%2]").arg(cajas.last().left(60), registro.join(QStringLiteral("; "))));
        }
    }
}

// What the last refusal asked, typed where it put the keyboard: the refused
// cell must be current and have the keyboard, so that the storekeeper can
// follow the box by typing.
void JornadaTest::corrige(const Accion& a) {
    FrmMvFermiat& w = parte();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    const QString& caja = a.texto.isEmpty() ? ultimaCaja_ : a.texto;
    static const QRegularExpression deLinea(QStringLiteral("(?:de la línea|La línea) (\\d+)"));
    const QRegularExpressionMatch m = deLinea.match(caja);
    int fila = -1, columna = ColCantidad;
    QString texto;
    if (m.hasMatch()) {
        fila = m.captured(1).toInt();
        const Linea* l = lineaDeFila(fila);
        if (caja.contains(QStringLiteral("está en la unidad"))) {
            columna = ColUnidad;
            texto = l ? (maestro_.articulo(l->codigo) ? maestro_.articulo(l->codigo)->unidad : l->unidad) : QStringLiteral("UN");
        } else if (caja.contains(QStringLiteral("está en el depósito"))) {
            columna = ColDeposito;
            texto = pantalla_.cab.deposito.isEmpty() ? maestro_.depositoPorDefecto() : pantalla_.cab.deposito;
        } else {
            // The lots or serial numbers: the quantity again and Enter (none,
            // when the dialog came to nothing before).
            texto = a.a ? QStringLiteral("0")
                        : l && l->cantidad >= 1 ? QString::number(std::floor(l->cantidad)) : QStringLiteral("1");
        }
    } else if (caja.contains(QStringLiteral("supera lo Aplicable")) || caja.contains(QStringLiteral("El Código Informado")) ||
               caja.contains(QStringLiteral("Unidad Informado es Inexistente")) ||
               caja.contains(QStringLiteral("No puede fraccionar")) || caja.contains(QStringLiteral("mayor o igual a cero"))) {
        // A cell's own refusal: the cell it was typed in.
        fila = g.Row();
        columna = g.Col();
        const Articulo* art = maestro_.articulo(g.TextMatrix(fila, ColArticulo));
        if (caja.contains(QStringLiteral("Aplicable")))
            texto = QStringLiteral("0");
        else if (caja.contains(QStringLiteral("El Código")))
            texto = QStringLiteral("4711");
        else if (caja.contains(QStringLiteral("Unidad")))
            texto = art ? art->unidad : QStringLiteral("UN");
        else
            texto = QStringLiteral("1");
    } else {
        // A header box: a value it takes.
        auto* box = qobject_cast<Ui::TextBox*>(QApplication::focusWidget());
        if (!box || box->window() != &w) return;
        const QString dato = box->DataField();
        QString valor = QStringLiteral("1");
        if (dato.compare(QStringLiteral("FECHA"), Qt::CaseInsensitive) == 0)
            valor = Regional::TextoFechaCorta(QDate::currentDate().addDays(-3));
        else if (dato.compare(QStringLiteral("ControladoPor"), Qt::CaseInsensitive) == 0)
            return;
        // The keyboard left in the report's number after a question (the
        // screen emptied, say): the number is not what was asked about, and
        // typed, it would name a stored report.
        for (const char* numero : {"SUCURSAL", "NUMERO", "LETRA"})
            if (dato.compare(QLatin1String(numero), Qt::CaseInsensitive) == 0) return;
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        escribe(valor);
        pulsa(QStringLiteral("Enter"));
        const QString shown = box->text().trimmed();
        if (dato.compare(QStringLiteral("FECHA"), Qt::CaseInsensitive) == 0) pantalla_.cab.fecha = fechaDeCaja(shown);
        if (dato.compare(QStringLiteral("IdDeposito"), Qt::CaseInsensitive) == 0) pantalla_.cab.deposito = shown;
        if (dato.compare(QStringLiteral("IdMotivoStock"), Qt::CaseInsensitive) == 0) pantalla_.cab.motivo = shown;
        if (dato.compare(QStringLiteral("IdTecnico"), Qt::CaseInsensitive) == 0) pantalla_.cab.tecnico = shown;
        return;
    }
    if (fila < g.FixedRows() || fila >= g.Rows()) return;
    QWidget* foco = QApplication::focusWidget();
    const bool enGrilla = foco == &g || foco == g.viewport() || foco == w.txtEdit2;
    if (!enGrilla || g.Row() != fila || g.Col() != columna) {
        falla(QStringLiteral("foco-tras-rechazo"),
              QStringLiteral("tras «%1» la próxima tecla va a %2 y no a la celda (%3, %4)")
                  .arg(caja, dondeEstaElFoco())
                  .arg(fila)
                  .arg(columna));
        // The storekeeper clicks the cell the box names.
        if (!clicCelda(g, fila, columna)) return;
    }
    if (!w.txtEdit2->isHidden()) QTest::keyClick(w.txtEdit2, Qt::Key_A, Qt::ControlModifier);
    aceptaLotes_ = true;
    escribe(texto);
    pulsa(QStringLiteral("Enter"));
    aceptaLotes_ = false;
    sigueLoVisto(false, QString());
}

// The replace question names what the correction changes that the screen
// does not show.
void JornadaTest::juzgaPregunta(const QString& texto, const Parte& guardado) {
    QStringList faltan;
    if (!texto.contains(numeroLegible(pantalla_.cab.clave))) faltan << QStringLiteral("el número del parte");
    if (pantalla_.cab.fecha.isValid() && pantalla_.cab.fecha != QDate::currentDate() &&
        !texto.contains(Regional::TextoFechaCorta(pantalla_.cab.fecha)))
        faltan << QStringLiteral("la fecha %1 que se grabará").arg(Regional::TextoFechaCorta(pantalla_.cab.fecha));
    QSet<QString> enPantalla;
    for (const Linea& l : pantalla_.lineas)
        if (l.idLinea > 0) enPantalla.insert(l.orden.mid(4, 13).toUpper() + u'|' + QString::number(l.idLinea));
    QSet<QString> ordenes;
    for (const Linea& l : guardado.lineas)
        if (l.idLinea > 0 && !enPantalla.contains(l.orden.mid(4, 13).toUpper() + u'|' + QString::number(l.idLinea)))
            ordenes.insert(l.orden.mid(4, 13));
    for (const QString& o : ordenes)
        if (!texto.contains(o.mid(4, 8))) faltan << QStringLiteral("la orden %1, cuyos vínculos se pierden").arg(o);
    if (guardado.anulado && !texto.contains(QStringLiteral("anulad"), Qt::CaseInsensitive))
        faltan << QStringLiteral("que el parte anulado vuelve a estar activo");
    if (!faltan.isEmpty())
        falla(QStringLiteral("pregunta-reemplazo"),
              QStringLiteral("la pregunta «%1» no nombra %2").arg(texto, faltan.join(QStringLiteral(", ni "))));
}

void JornadaTest::juzgaGrabado(const QString& id, bool correccion, std::size_t marca, QString esperada) {
    if (gOpciones.traza) {
        QStringList registro;
        for (const Linea& l : pantalla_.lineas) registro << textoLinea(l);
        dice(QStringLiteral("     grabado %1; registro [%2]").arg(id, registro.join(QStringLiteral("; "))));
    }
    ++(correccion ? cuentas_.corregidos : cuentas_.nuevos);
    // A new report whose proposed number another workstation took meanwhile
    // is stored under the number its notice names.
    for (const QString& c : cajasDesde(marca))
        if (c.startsWith(QStringLiteral("Otra terminal grabó"))) {
            if (!otraEstacionGrabo_ || numeroTecleado_)
                falla(QStringLiteral("aviso-otra-terminal"), QStringLiteral("el parte %1 avisó: %2").arg(id, c));
            static const QRegularExpression numero(QStringLiteral("se grabó con el número (\\d{4})-(\\d{8})-(\\w)"));
            const QRegularExpressionMatch m = numero.match(c);
            if (m.hasMatch() && !numeroTecleado_) esperada = m.captured(1) + m.captured(2) + m.captured(3);
        }
    QString pregunta;
    for (const auto& [texto, r] : respuestas_)
        if (texto.contains(QStringLiteral("ya está grabado"))) pregunta = texto;
    if (!claveIncierta_) {
        if (id != esperada)
            falla(QStringLiteral("clave-guardada"),
                  QStringLiteral("el parte se guardó como %1 y el número tecleado y visto es %2%3")
                      .arg(numeroLegible(id), numeroLegible(esperada),
                           correccion_ ? QStringLiteral(" (un parte guardado: su corrección)") : QString()));
        else if (correccion != correccion_)
            falla(QStringLiteral("correccion"), correccion_ ? QStringLiteral("el parte guardado %1 se grabó como nuevo").arg(numeroLegible(id))
                                                            : QStringLiteral("el parte nuevo %1 se grabó como corrección").arg(numeroLegible(id)));
        else if (correccion && pregunta.isEmpty())
            falla(QStringLiteral("pregunta-reemplazo"), QStringLiteral("el parte %1 se reemplazó sin preguntar").arg(numeroLegible(id)));
        else if (correccion)
            juzgaPregunta(pregunta, guardados_.value(id));
    }
    // Every field stored, against what was typed and seen.
    Parte p = pantalla_;
    p.cab.clave = id;
    for (Linea& l : p.lineas)
        if (l.cantidadEnBlanco) l.cantidad = 1;
    for (const QString& d : oraculo_->diferencias(p, asientos_)) {
        const QString clase = d.startsWith(QStringLiteral("artículo"))   ? QStringLiteral("articulo-como-tecleado")
                              : d.startsWith(QStringLiteral("filas"))    ? QStringLiteral("filas-guardadas")
                              : d.startsWith(QStringLiteral("cabecera")) ? QStringLiteral("cabecera-guardada")
                              : d.startsWith(QStringLiteral("insumos"))  ? QStringLiteral("insumos-guardados")
                              : d.startsWith(QStringLiteral("observaciones")) ? QStringLiteral("observaciones-null")
                                                                         : QStringLiteral("asiento-guardado");
        falla(clase, QStringLiteral("el parte ") + numeroLegible(id) + QStringLiteral(": ") + d);
    }
    // A report emptied by its correction keeps no row: its number is a new
    // report's again, and typed, brings no header back.
    if (const Parte guardado = oraculo_->comoGuardado(p); guardado.lineas.isEmpty())
        guardados_.remove(id);
    else
        guardados_.insert(id, guardado);
    reiniciaRegistro();
}

}  // namespace Jornada
