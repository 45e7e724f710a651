/*
 * Drives the report engine from layout file to finished output: loading and refusing layouts,
 * composing pages, choosing a destination, raising errors, tracing calls and showing the preview.
 * Most tests load rows, set a destination, call ImprimeReporte and then read the file that
 * UltimaSalida names. The preview test goes below the engine instead, from CargaDiseno through
 * Compone to a window. Settings stay on an engine between calls, so the error cases build a new
 * one each time. The file counts at the end of some tests rely on output folders that start empty.
 */
#include "report_fixture.h"

#include "platform/error.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_render.h"
#include "support/captura.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>

namespace {

class InformesMotorTest : public InformesTest {
protected:
    // Loads one balanced entry, number 41: a debit of 1520.5 against credits of 1000 + 520.5. The
    // month is stored as the text '12'.
    void CargaAsientos() {
        db_.exec(QStringLiteral(
            "INSERT INTO @ADMIN_MV_ASIENTOS (Cuenta, Secuencia, Mes_Operativo, [Numero Asiento], Fecha, Detalle, TC, SUCURSAL, "
            "NUMERO, LETRA, PERIODO, [DEBE-HABER], Importe) VALUES "
            "('5.1.01', 1, '12', 41, '14/12/2026', 'Consumo en obra', 'PE', '0001', '00000123', 'X', '2026', 'D', 1520.5), "
            "('1.3.01', 2, '12', 41, '14/12/2026', 'Consumo en obra', 'PE', '0001', '00000123', 'X', '2026', 'H', 1000), "
            "('1.3.02', 3, '12', 41, '14/12/2026', 'Consumo en obra', 'PE', '0001', '00000123', 'X', '2026', 'H', 520.5)"));
    }

    // The selection that finds the entry above. It compares the month with the number 12 although
    // the row holds text, and writes the column names in other capitals than the insert, so the
    // engine has to match both.
    static QString SeleccionAsiento() {
        return QStringLiteral(
            "{MV_ASIENTOS.PERIODO} = '2026' AND {MV_ASIENTOS.TC} = 'PE' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND "
            "{MV_ASIENTOS.NUMERO} = '00000123' AND {MV_ASIENTOS.LETRA} = 'X' AND {MV_ASIENTOS.MES_OPERATIVO} = 12 AND "
            "{MV_ASIENTOS.NUMERO ASIENTO} = 41");
    }
};

// The accounting entry as the entry printing asks for it: a bare layout name,
// one empty sort entry, the company and currency formulas.
TEST_F(InformesMotorTest, PrintsAnAccountingEntryOnA4AndOnAnEightyMillimetreRoll) {
    CargaAsientos();
    for (const char* layout : {"Asientos", "Asientos_80mm"}) {
        SCOPED_TRACE(layout);
        motor_.setOpcionImpresion(true);
        motor_.setDestino(MotorReportes::DestinoPantalla);
        // The company name has an apostrophe inside the quoted value, so the formula's text must
        // not end at the first quote after the opening one; the check below looks for the full
        // name.
        motor_.ImprimeReporte(QLatin1String(layout), {QString()}, SeleccionAsiento(), QStringLiteral("DSN=x; PWD=y"),
                              QStringLiteral("EMPRESA = 'Servicios O'Higgins S.A.'"), QStringLiteral("ENQUEMONEDA = '1'"));
        motor_.FinImpresion(10);
        const QString pdf = motor_.UltimaSalida();
        const QString texto = TextoPdf(pdf);
        for (const char* esperado : {"Servicios O'Higgins S.A.", "ASIENTO CONTABLE", "PE 0001-00000123 X", "5.1.01", "1.3.02",
                                     "1,520.50", "520.50", "Consumo en obra"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
        EXPECT_EQ(PaginasPdf(pdf), 1);
    }
    // The roll is 80 mm wide and as long as its contents.
    QProcess info;
    // The last output is the roll's, because "Asientos_80mm" is the last layout of the loop.
    // Reordering the list would measure the A4 page here.
    info.start(QStringLiteral("pdfinfo"), {motor_.UltimaSalida()});
    info.waitForFinished();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(m.hasMatch());
    // PDF sizes are in points, 72 to the inch, so mm = pt * 25.4 / 72: a width of about 226.8 pt
    // gives 80 mm.
    EXPECT_NEAR(m.captured(1).toDouble() * 25.4 / 72, 80.0, 0.5);
    // A roll cut to its contents stays under 120 mm, about 340 pt, for this entry of three lines.
    EXPECT_LT(m.captured(2).toDouble() * 25.4 / 72, 120.0);
}

// A report longer than a page breaks its pages and repeats the page header,
// the column header and the page footer on each; the total closes the last page.
TEST_F(InformesMotorTest, AMultiPageReportRepeatsItsHeadersAndFooters) {
    // Seventy lines are meant to overflow one page; the check for two pages or more stops the test
    // if they do not.
    CargaParte(70);
    motor_.ImprimeReporte(QStringLiteral("FermiatPE"), {QString(), QString()}, SeleccionParte(), QString(), QString(),
                          QString(), QString(), QStringLiteral("Encabezado = 'ORIGINAL'"));
    const QString pdf = motor_.UltimaSalida();
    const int paginas = PaginasPdf(pdf);
    ASSERT_GE(paginas, 2);
    // A form feed separates the pages in the text. Empty parts are skipped so that one after the
    // last page does not count as a further page.
    const QStringList hojas = TextoPdf(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(hojas.size(), paginas);
    int lineas = 0;
    for (int i = 0; i < paginas; ++i) {
        SCOPED_TRACE(i + 1);
        const QString& hoja = hojas[i];
        EXPECT_TRUE(hoja.contains(QStringLiteral("COMPROBANTE TESTIGO DE CARGA")));
        EXPECT_TRUE(hoja.contains(QStringLiteral("0001-00000123 X")));
        EXPECT_TRUE(hoja.contains(QStringLiteral("ORIGINAL")));
        EXPECT_TRUE(hoja.contains(QStringLiteral("Descripción")));
        EXPECT_TRUE(hoja.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas)));
        // Comparing two booleans checks both directions: the total must be on the last page and
        // must not be on an earlier one.
        EXPECT_EQ(hoja.contains(QStringLiteral("Total de unidades:")), i + 1 == paginas);
        // Counts the detail lines by the prefix of their codes. A sum of 70 over the pages shows
        // that no line was lost or printed twice at a page break.
        lineas += int(hoja.count(QRegularExpression(QStringLiteral("\\b(CABLE|TERM|CAJA)-"))));
    }
    EXPECT_EQ(lineas, 70);
}

// The loop alone would pass on an empty folder, so the count at the end is needed too. Adding or
// removing a shipped layout means changing that number.
TEST_F(InformesMotorTest, EveryShippedLayoutLoads) {
    for (const QString& nombre : QDir(CarpetaInformes()).entryList({QStringLiteral("*.rpt")})) {
        SCOPED_TRACE(nombre.toStdString());
        EXPECT_NO_THROW(Reportes::CargaDiseno(CarpetaInformes() + nombre));
    }
    EXPECT_EQ(QDir(CarpetaInformes()).entryList({QStringLiteral("*.rpt")}).size(), 6);
}

// A layout with a wrong key or type is refused with the file and the key.
TEST(DisenoInvalido, NamesTheFileAndTheKey) {
    // The smallest layout the cases start from. They alter it by plain text replacement, so its
    // spacing and line breaks are part of what they search for; reformatting it breaks them.
    const QByteArray base = R"({"data": {"view": "V_MV_STOCK", "fields": ["ID", "TC"]},
        "sections": {"detail": {"height": 5, "items": [{"type": "text", "x": 0, "y": 0, "width": 20, "height": 5,
                                                        "value": {"field": "V_MV_STOCK.TC"}}]}}})";
    // The unchanged layout must load, so that a refusal below can only come from the change made
    // to it.
    ASSERT_NO_THROW(Reportes::LeeDiseno(base, QStringLiteral("base.rpt")));
    // A case gives the text to find, its replacement and the key path expected in the error. List
    // positions in the path count from 0, so a bad second column is data.fields[1].
    const struct {
        const char* caso;
        const char* buscar;
        const char* poner;
        const char* clave;
    } casos[] = {
        {"unknown key", R"("sections")", R"("pages": {}, "sections")", "pages: clave desconocida"},
        {"height as text", R"("height": 5,)", R"("height": "5",)", "sections.detail.height: debe ser un número"},
        {"unknown item", R"("type": "text")", R"("type": "circle")", "sections.detail.items[0].type"},
        {"undeclared field", R"("V_MV_STOCK.TC"})", R"("V_MV_STOCK.NroLote"})", "sections.detail.items[0].value.field"},
        {"unknown expression", R"({"field": "V_MV_STOCK.TC"})", R"({"sql": "select 1"})", "sections.detail.items[0].value"},
        {"bad font size", R"("height": 5,
                                                        "value")", R"("height": 5, "font": {"size": "9"},
                                                        "value")", "sections.detail.items[0].font.size"},
        {"a view name holding SQL", R"("V_MV_STOCK", "fields")", R"("V_MV_STOCK; DROP TABLE X", "fields")", "data.view"},
        {"a column name holding SQL", R"(["ID", "TC"])", R"(["ID", "TC] FROM X --"])", "data.fields[1]"},
        {"no data", R"("data": {"view": "V_MV_STOCK", "fields": ["ID", "TC"]},)", "", "data: falta"},
        {"not JSON", R"({"data")", R"({data)", "posición"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QByteArray json = base;
        // Without this check, a search text that no longer occurs would leave the layout valid and
        // the case would fail with a misleading "accepted".
        ASSERT_TRUE(json.contains(c.buscar));
        // QByteArray::replace changes all matches. In "height as text" both the section's height
        // and the item's become text, and the error expected is the section's.
        json.replace(c.buscar, c.poner);
        try {
            // The layout is passed as bytes, so the path is just the name the error has to repeat;
            // no such file is needed.
            Reportes::LeeDiseno(json, QStringLiteral("/informes/Malo.rpt"));
            ADD_FAILURE() << "accepted";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), AppError::InvalidArgument);
            EXPECT_TRUE(e.description().contains(QStringLiteral("/informes/Malo.rpt"))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.clave))) << e.description().toStdString();
        }
    }
}

// A failing call raises its error into the caller, and prints nothing.
TEST_F(InformesMotorTest, AFailingCallRaisesItsError) {
    CargaParte();
    // A case makes its call on the engine it is handed, with the number and part of the text of
    // the error it must raise. The calls that change a setting do so inside the lambda.
    const struct {
        const char* caso;
        std::function<void(MotorReportes&)> llamada;
        long numero;
        const char* texto;
    } casos[] = {
        {"missing file", [](MotorReportes& m) { m.ImprimeReporte(QStringLiteral("NoExiste"), {}, QString(), QString()); },
         AppError::FileNotFound, "No se encuentra el informe"},
        {"no file named", [](MotorReportes& m) { m.ImprimeReporte(QStringLiteral("  "), {}, QString(), QString()); },
         AppError::InvalidArgument, "No se indicó el informe"},
        {"bad selection",
         [](MotorReportes& m) { m.ImprimeReporte(QStringLiteral("FermiatPE"), {}, QStringLiteral("{X.Y} = 1"), QString()); },
         AppError::InvalidArgument, "no lee la vista X"},
        {"unknown destination",
         [](MotorReportes& m) {
             m.setDestino(7);
             m.ImprimeReporte(QStringLiteral("FermiatPE"), {}, QString(), QString());
         },
         AppError::InvalidArgument, "Destino de informe desconocido: 7"},
        {"no connection",
         [](MotorReportes& m) {
             m.setConexion(nullptr);
             m.ImprimeReporte(QStringLiteral("FermiatPE"), {}, QString(), QString());
         },
         AppError::ObjectRequired, "no tiene una conexión"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new engine for each case keeps destination 7 or the removed connection from reaching
        // the next one, and makes the empty last output below meaningful.
        MotorReportes motor;
        motor.setConexion(&db_.conexion());
        motor.setCarpetaReportes(CarpetaInformes());
        try {
            c.llamada(motor);
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), c.numero);
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.texto))) << e.description().toStdString();
        }
        EXPECT_TRUE(motor.UltimaSalida().isEmpty());
    }
    // The spool folder may be absent or may exist without files; both mean that nothing was
    // printed.
    EXPECT_FALSE(QDir(MotorReportes::CarpetaSpool()).exists() &&
                 !QDir(MotorReportes::CarpetaSpool()).entryList(QDir::Files).isEmpty());
}

// Headless, the screen destination and destination 0 write the PDF into the
// spool folder and the e-mail destination into the outbox; a name is found in
// the report folder whatever its case, and so is a path written for Windows.
TEST_F(InformesMotorTest, WithoutADisplayScreenAndMailGoToTheirFolders) {
    CargaParte();
    // The expectations hold only without a display, as the screen destination is expected to write
    // a file here instead of opening a preview.
    ASSERT_FALSE(MotorReportes::HayPantalla());
    const struct {
        const char* caso;
        int destino;
        const char* archivo;
        QString carpeta;
    } casos[] = {
        {"destination 0", 0, "FermiatPE", MotorReportes::CarpetaSpool()},
        {"screen", MotorReportes::DestinoPantalla, "fermiatpe.RPT", MotorReportes::CarpetaSpool()},
        {"e-mail", MotorReportes::DestinoCorreo, "C:\\Sistema\\Reportes\\FermiatPE.rpt", MotorReportes::CarpetaCorreo()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        motor_.setDestino(c.destino);
        motor_.ImprimeReporte(QString::fromUtf8(c.archivo), {QString(), QString()}, SeleccionParte(), QString(),
                              QString(), QString(), QString(), QStringLiteral("Encabezado = 'ORIGINAL'"));
        const QFileInfo salida(motor_.UltimaSalida());
        // absolutePath() ends without a slash while the expected folders end with one, so it is
        // added before comparing.
        EXPECT_EQ(salida.absolutePath() + QLatin1Char('/'), c.carpeta);
        // The output is named after the report as "FermiatPE-", even when the caller wrote
        // "fermiatpe.RPT" or a Windows path.
        EXPECT_TRUE(salida.fileName().startsWith(QStringLiteral("FermiatPE-"))) << salida.fileName().toStdString();
        EXPECT_TRUE(TextoPdf(salida.filePath()).contains(QStringLiteral("0001-00000123 X")));
    }
    // Destination 0 and the screen both write here, so two files also show that the second print
    // of the same report did not overwrite the first.
    EXPECT_EQ(QDir(MotorReportes::CarpetaSpool()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(QDir(MotorReportes::CarpetaCorreo()).entryList(QDir::Files).size(), 1);
    // The report file itself is only read.
    EXPECT_EQ(QFileInfo(CarpetaInformes() + QStringLiteral("FermiatPE.rpt")).size(),
              QFileInfo(QStringLiteral(FERMIAT_SOURCE_DIR "/reports/FermiatPE.rpt")).size());
}

// The trace, when configured, holds one JSON line per call and never the
// connection text the caller handed over.
TEST_F(InformesMotorTest, TheTraceHoldsOneLinePerCallAndNoConnectionText) {
    CargaParte();
    const QString traza = salida_.file(QStringLiteral("traza.jsonl"));
    {
        // The variable is set for this block only; the trace is off again once the object is
        // destroyed at the closing brace.
        VariableEntorno activa("FERMIAT_REPORT_TRACE", traza);
        motor_.setFormulas({QStringLiteral("Encabezado = 'ORIGINAL'"), QString()});
        motor_.setDestino(MotorReportes::DestinoPantalla);
        motor_.ImprimeReporte(QStringLiteral("FermiatPE"), {QString()}, SeleccionParte(),
                              QStringLiteral("DSN=demo; UID=demo; PWD=ClaveSecreta"));
        // The failing call carries the password as well, so the check on the trace also covers the
        // line written for an error.
        EXPECT_THROW(motor_.ImprimeReporte(QStringLiteral("NoExiste"), {}, QString(), QStringLiteral("PWD=ClaveSecreta")),
                     AppError);
        motor_.FinImpresion(30);
    }
    motor_.setDestino(MotorReportes::DestinoPantalla);  // trace off again: no line
    QFile f(traza);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The final line break is trimmed first; otherwise split would add an empty last element,
    // which is not a JSON object.
    const QList<QByteArray> lineas = f.readAll().trimmed().split('\n');
    QStringList operaciones;
    for (const QByteArray& l : lineas) {
        const QJsonDocument doc = QJsonDocument::fromJson(l);
        ASSERT_TRUE(doc.isObject()) << l.toStdString();
        operaciones << doc.object().value(QStringLiteral("operacion")).toString();
        EXPECT_FALSE(l.contains("ClaveSecreta")) << l.toStdString();
    }
    // The setters are traced as well as the prints, in call order. That places the successful
    // print at index 2 and the failed one at index 3, which the checks below rely on.
    EXPECT_EQ(operaciones.join(QLatin1Char(',')),
              QStringLiteral("Formulas,Destino,ImprimeReporte,ImprimeReporte,FinImpresion"));
    EXPECT_TRUE(QJsonDocument::fromJson(lineas[2]).object().value(QStringLiteral("salida")).toString().endsWith(QStringLiteral(".pdf")));
    // The error text starts with its number and a space, here 53 for the report that was not
    // found.
    EXPECT_TRUE(QJsonDocument::fromJson(lineas[3]).object().value(QStringLiteral("error")).toString().startsWith(QStringLiteral("53 ")));
}

// The preview shows one page at a time, zooms, and offers printing unless the
// engine's print option is cleared.
TEST_F(InformesMotorTest, ThePreviewPagesZoomsAndOffersPrinting) {
    CargaParte(70);
    const Reportes::Diseno d = Reportes::CargaDiseno(CarpetaInformes() + QStringLiteral("FermiatPE.rpt"));
    // Compone takes the formulas as pairs of name and bare value, without the "Name = 'value'"
    // text the engine's callers pass.
    Reportes::Pedido pedido;
    pedido.seleccion = SeleccionParte();
    pedido.formulas = {{QStringLiteral("Encabezado"), QStringLiteral("ORIGINAL")}};
    const Reportes::Documento doc = Reportes::Compone(db_.conexion(), d, pedido);
    ASSERT_GE(doc.paginas.size(), 2);

    // Created with new because the window deletes itself when closed; the test must not delete it
    // too.
    auto* vista = new Reportes::VistaPrevia(doc, QString(), true);
    vista->show();
    EXPECT_EQ(vista->windowTitle(), QStringLiteral("Vista previa - FermiatPE"));
    auto* pagina = vista->findChild<QLabel*>(QStringLiteral("Pagina"));
    ASSERT_NE(pagina, nullptr);
    EXPECT_TRUE(pagina->text().startsWith(QStringLiteral("Página 1 de %1").arg(doc.paginas.size())));
    auto accion = [&](const char* nombre) { return vista->findChild<QAction*>(QLatin1String(nombre)); };
    for (const char* nombre : {"Imprimir", "Anterior", "Siguiente", "Acercar", "Alejar", "Cerrar"})
        ASSERT_NE(accion(nombre), nullptr) << nombre;
    EXPECT_TRUE(accion("Imprimir")->isVisible());
    EXPECT_FALSE(accion("Anterior")->isEnabled());
    accion("Siguiente")->trigger();
    // paginaActual counts from 0 while the label counts from 1, so index 1 goes with "Página 2".
    EXPECT_EQ(vista->paginaActual(), 1);
    EXPECT_TRUE(pagina->text().startsWith(QStringLiteral("Página 2 de")));
    // The width is taken before zooming in, so the next check compares the drawn page with itself
    // at the earlier scale.
    const int ancho = vista->findChild<QLabel*>(QStringLiteral("Hoja"))->pixmap().width();
    accion("Acercar")->trigger();
    EXPECT_GT(vista->findChild<QLabel*>(QStringLiteral("Hoja"))->pixmap().width(), ancho);
    // The page is drawn on the preview, and nothing of it is left black.
    const QImage foto = vista->grab().toImage();
    QLabel* hoja = vista->findChild<QLabel*>(QStringLiteral("Hoja"));
    // The enlarged sheet can reach beyond the window, so its rectangle, in the preview's
    // coordinates, is cut to the part that grab() can hold.
    const QRect enVista = QRect(hoja->mapTo(vista, QPoint(0, 0)), hoja->size()).intersected(vista->rect());
    EXPECT_TRUE(Captura::Dibujado(foto, enVista));
    EXPECT_EQ(Captura::AreasNegras(*vista, foto).join(u'\n').toStdString(), "");
    accion("Cerrar")->trigger();
    // Closing only posts the deletion, and no event loop runs here to carry it out. After this
    // line vista and the accion lambda that uses it must not be touched.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Reportes::VistaPrevia sinImprimir(doc, QString(), false);
    // This preview lives on the stack, so delete-on-close has to be off: closing it would
    // otherwise delete an object that was not created with new.
    sinImprimir.setAttribute(Qt::WA_DeleteOnClose, false);
    sinImprimir.show();
    EXPECT_FALSE(sinImprimir.findChild<QAction*>(QStringLiteral("Imprimir"))->isVisible());
}

}  // namespace
