// One action of the day: handed to its walk, and the window's state after
// it followed by the record where the walker could not know the outcome.

#include <QApplication>
#include <QProcess>

#include "consumption_report/ajuste_otro_programa.h"
#include "jornada/panolero.h"

namespace Jornada {

void JornadaTest::ejecuta(const Accion& a) {
    FrmMvFermiat& w = parte();
    bool sabido = true;
    // What is done in the report while the lookup is open reaches its basket
    // as the window follows it: the basket is then followed as shown.
    switch (a.tipo) {
        case Tipo::CestaAgrega:
        case Tipo::CestaCambia:
        case Tipo::CestaUnidad:
        case Tipo::CestaQuita:
        case Tipo::Vaciar:
        case Tipo::SeleccionNombre:
        case Tipo::SeleccionLista:
        case Tipo::SeleccionGuarda:
        case Tipo::PanelCantidad:
        case Tipo::Devuelve:
        case Tipo::Borrador: break;
        default: cestaSabida_ = false;
    }
    switch (a.tipo) {
        case Tipo::CabeceraEntera: cabeceraEntera(a); break;
        case Tipo::Fecha: fecha(a); break;
        case Tipo::Numero: numero(a); break;
        case Tipo::CodigoCabecera: codigoCabecera(a); break;
        case Tipo::Observaciones: observaciones(a); break;
        case Tipo::Buscar:
            adelante(w);
            buscar();
            break;
        case Tipo::MarcaOrden: marcaOrden(a); break;
        case Tipo::Linea: linea(a); break;
        case Tipo::LineasSeguidas: lineasSeguidas(a); break;
        case Tipo::Borrador: borrador(a); break;
        case Tipo::CestaAgrega: cestaAgrega(a); break;
        case Tipo::CestaCambia: cestaCambia(a); break;
        case Tipo::CestaUnidad: cestaUnidad(a); break;
        case Tipo::CestaQuita: cestaQuita(a); break;
        case Tipo::Vaciar: vaciar(); break;
        case Tipo::SeleccionNombre: seleccionNombre(a); break;
        case Tipo::SeleccionLista: seleccionLista(a); break;
        case Tipo::SeleccionGuarda: seleccionGuarda(a); break;
        case Tipo::PanelCantidad: panelCantidad(a); break;
        case Tipo::Devuelve: devuelve(a); break;
        case Tipo::CierraConsulta:
            if (FrmConsArticulos* c = consulta(); c && c->isVisible()) {
                adelante(*c);
                clic(c->CmdCancelar);
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            break;
        case Tipo::Graba: graba(false); break;
        case Tipo::ClicEnGrabacion: graba(true); break;
        case Tipo::Corrige: corrige(a); break;
        case Tipo::Cancela: {
            adelante(w);
            respuestas_.clear();
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco && foco->window() == &w ? foco : static_cast<QWidget*>(&w), Qt::Key_F9);
            if (respuestaA(QStringLiteral("abandonar la carga")) == Ui::vbYes) reiniciaRegistro();
            break;
        }
        case Tipo::Nuevo: {
            adelante(w);
            const bool enCabecera = !w.MSFlexGrid2->isEnabled();
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco && foco->window() == &w ? foco : static_cast<QWidget*>(&w), Qt::Key_F2);
            if (enCabecera) reiniciaRegistro();
            sabido = false;
            break;
        }
        case Tipo::OtroPrograma: otroPrograma(a); break;
        case Tipo::OtraEstacion: otraEstacion(a.a); break;
        case Tipo::ActivaParte: adelante(w); break;
        // Keys and clicks whose outcome the walker does not foretell.
        case Tipo::Tecla:
            // A key that checks the basket's selection name loads the
            // selection it names, as a name typed does.
            if (teclaCompruebaNombre(a.texto))
                cargaConTecla(consulta()->Campo(QStringLiteral("NOMBRE"))->text(), a.texto);
            else
                pulsa(a.texto);
            sabido = false;
            break;
        case Tipo::ClicCelda: {
            adelante(w);
            Ui::FlexGrid& g = *w.MSFlexGrid2;
            if (g.Rows() > g.FixedRows())
                clicCelda(g, g.FixedRows() + a.a % (g.Rows() - g.FixedRows()), a.b, !a.texto.isEmpty());
            sabido = false;
            break;
        }
        case Tipo::Consulta:
            pulsa(QStringLiteral("F3"));
            sabido = false;
            break;
    }
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    preguntaVaciar_ = false;
    if (!FrmMvFermiat::existe()) return;
    // The record follows what the storekeeper now sees.
    sigueLoVisto(false, QString());
    if (!FrmConsArticulos::existe() || !consulta()->isVisible()) {
        cesta_.clear();
        quitadasCesta_.clear();
        recibidasEnSeleccion_.clear();
        propiasCargadas_.clear();
        nombreSinComprobar_ = false;
    } else {
        sigueCestaVista(false, QString());
    }
    enLineas_ = w.MSFlexGrid2->isEnabled();
    if (!sabido) {
        // A pick list or a stray key may have changed a header box: the
        // record takes what the boxes show; the number is no longer the
        // walker's to judge.
        Cabecera& c = pantalla_.cab;
        c.deposito = textoCaja("IdDeposito").trimmed();
        c.motivo = textoCaja("IdMotivoStock").trimmed();
        c.tecnico = textoCaja("IdTecnico").trimmed();
        c.observaciones = textoCaja("ControladoPor");
        while (c.observaciones.endsWith(u' ')) c.observaciones.chop(1);
        if (fechaDeCaja(textoCaja("FECHA")) != c.fecha) c.fecha = fechaDeCaja(textoCaja("FECHA"));
        if (numeroTecleado_ && claveEsperada() != QStringLiteral("%1%2X")
                                                      .arg(textoCaja("SUCURSAL").trimmed().rightJustified(4, u'0'),
                                                           textoCaja("NUMERO").trimmed().rightJustified(8, u'0')))
            claveIncierta_ = true;
    }
}

void JornadaTest::otroPrograma(const Accion& a) {
    struct Ajuste {
        const char* articulo;
        const char* lote;
        const char* descripcion;
        const char* unidad;
        double costo;
    };
    const Ajuste ajustes[] = {
        {"ACEITE-15W40", "L2026-01", "Aceite 15W40", "LT", 5100},
        {"ACEITE-15W40", "L2026-02", "Aceite 15W40", "LT", 5100},
        {"ACEITE-15W40", "L2026-03", "Aceite 15W40", "LT", 5150},
        {"SELLADOR-300", "S-118", "Sellador siliconado 300 ml", "UN", 2300},
        {"                     4711", "", "Filtro de aceite", "UN", 1250.5},
        {"CABLE-2.5", "", "Cable unipolar 2,5 mm", "MT", 310.25},
    };
    const Ajuste& aj = ajustes[a.a % 6];
    ajusteDeOtroPrograma(base().conexion(), QString::fromLatin1(aj.articulo), QString::fromLatin1(aj.lote), a.b,
                         {QString::fromUtf8(aj.descripcion), QString::fromLatin1(aj.unidad), aj.costo});
}

// A second workstation: the same program in a process of its own, on the
// walker's company, saves one report typed by keys and ends. What it stored
// is a report the walker may correct: it is read as stored.
void JornadaTest::otraEstacion(int articulo) {
    const QString auditoria = cruda_.valor(QStringLiteral("SELECT IFNULL(MAX(ID), 0) FROM V_MV_CPTEAcciones"));
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("FERMIAT_DATA"), base().folder());
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--estacion"), QString::number(articulo)});
    if (!p.waitForFinished(150000)) {
        // What it told before it stalled says where it stands.
        const QStringList dicho = QString::fromUtf8(p.readAll()).split(u'\n', Qt::SkipEmptyParts);
        p.kill();
        p.waitForFinished();
        falla(QStringLiteral("otra-estacion"), QStringLiteral("la otra estación no terminó; lo último que dijo:\n    ") +
                                                   dicho.mid(std::max<qsizetype>(0, dicho.size() - 12)).join(QStringLiteral("\n    ")));
        return;
    }
    const QString salida = QString::fromUtf8(p.readAll());
    if (p.exitCode() != 0) falla(QStringLiteral("otra-estacion"), QStringLiteral("la otra estación falló:\n") + salida);
    if (!salida.contains(QStringLiteral("GRABADO SI"))) return;
    otraEstacionGrabo_ = true;
    ++cuentas_.estaciones;
    for (const QString& clave : cruda_.filas(QStringLiteral("SELECT TRIM(IdComprobante) FROM V_MV_CPTEAcciones WHERE "
                                                            "TC = 'PE' AND ID > ") +
                                             auditoria)) {
        guardados_.insert(clave, oraculo_->leeGuardado(clave));
        ultimaDeOtra_ = clave;
        // The number the storekeeper typed is now a stored report's: his
        // save is its correction, asked before it replaces it.
        if (numeroTecleado_ && !claveIncierta_ && pantalla_.cab.clave == clave) correccion_ = true;
    }
}

}  // namespace Jornada
