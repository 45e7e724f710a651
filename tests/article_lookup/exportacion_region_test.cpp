// The article list exported from the shown lookup on a desktop with a
// decimal comma and on one with a point: the workbook's numbers, column
// widths and margins are written with a point whatever the region, so a
// spreadsheet program opens it, and the prices keep their value.
#include <QPushButton>
#include <QXmlStreamReader>
#include <memory>

#include "common/regiones.h"
#include "consulta_fixture.h"
#include "libro_xlsx.h"
#include "platform/hoja/hoja_calculo.h"

namespace {

class ExportacionRegion : public ConsultaTest, public ::testing::WithParamInterface<const Region*> {
protected:
    void SetUp() override {
        ConsultaTest::SetUp();
        proceso_ = std::make_unique<ProcesoEnRegion>(*GetParam());
        Hoja::Aplicacion::CarpetaLibros = [this] { return libros_.path(); };
        Hoja::Aplicacion::AbreArchivo = [this](const QString& ruta) { mostrados_ << ruta; };
    }
    void TearDown() override {
        Hoja::Aplicacion::CarpetaLibros = nullptr;
        Hoja::Aplicacion::AbreArchivo = nullptr;
        ConsultaTest::TearDown();
        proceso_.reset();
    }

    std::unique_ptr<ProcesoEnRegion> proceso_;
    TempFolder libros_;
    QStringList mostrados_;
};

// Every number the sheet's XML holds where a reader expects one: cell values
// of numeric cells, column widths and page margins, as "name=text".
QStringList numerosDeLaHoja(const QByteArray& xml) {
    QStringList numeros;
    QXmlStreamReader x(xml);
    bool celdaNumerica = false;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        const auto a = x.attributes();
        if (x.name() == u"c") {
            celdaNumerica = !a.hasAttribute(QLatin1String("t")) || a.value(QLatin1String("t")) == u"n";
        } else if (x.name() == u"v" && celdaNumerica) {
            numeros << QStringLiteral("v=") + x.readElementText();
        } else if (x.name() == u"col" && a.hasAttribute(QLatin1String("width"))) {
            numeros << QStringLiteral("width=") + a.value(QLatin1String("width")).toString();
        } else if (x.name() == u"pageMargins") {
            for (const auto& margen : a) numeros << margen.name().toString() + u'=' + margen.value().toString();
        }
    }
    return numeros;
}

TEST_P(ExportacionRegion, TheWorkbookWritesItsNumbersWithAPoint) {
    FrmConsArticulos& w = abre();
    muestra(w);
    cargaCategoria(w, QString());
    ASSERT_GT(w.ListView1->ListItems().Count(), 0);
    dialogos->modal([](QWidget& vista) { vista.close(); });
    QTest::mouseClick(w.CmdExpExcel, Qt::LeftButton);
    ASSERT_EQ(mostrados_.size(), 1);
    const LibroXlsx libro(mostrados_[0]);
    ASSERT_TRUE(libro.valido());

    const QStringList numeros = numerosDeLaHoja(libro.miembro(QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(numeros.contains(QStringLiteral("left=0.7"))) << numeros.join(u' ').toStdString();
    EXPECT_TRUE(numeros.contains(QStringLiteral("v=310.25"))) << numeros.join(u' ').toStdString();
    bool conDecimales = false;
    for (const QString& n : numeros) {
        const QString texto = n.section(u'=', 1);
        bool esNumero = false;
        texto.toDouble(&esNumero);
        EXPECT_TRUE(esNumero) << n.toStdString();
        EXPECT_FALSE(texto.contains(u',')) << n.toStdString();
        if (n.startsWith(QLatin1String("width=")) && texto.contains(u'.')) conDecimales = true;
    }
    EXPECT_TRUE(conDecimales) << "no column width with decimals";
}

INSTANTIATE_TEST_SUITE_P(Regiones, ExportacionRegion, ::testing::Values(&kRegionPunto, &kRegionComa),
                         [](const ::testing::TestParamInfo<const Region*>& i) { return std::string(i.param->nombre); });

}  // namespace
