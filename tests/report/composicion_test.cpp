/*
 * Prints small layouts written by the tests themselves and checks what the resulting PDFs hold. A
 * test inserts its rows through the fixture's connection, writes the .rpt JSON into a temporary
 * folder and makes that folder the engine's report folder. It then prints by bare name and reads
 * back the PDF the engine gives as its last output: the text through TextoPdf, the pictures
 * through the external pdfimages tool. Rows, layouts and pictures must be in place before the
 * print call that uses them.
 */
#include "report_fixture.h"

#include "platform/error.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

namespace {

class ComposicionTest : public InformesTest {
protected:
    // Writes one layout into the temporary report folder. The file is flushed and closed when f
    // goes out of scope, so the engine reads it complete. A failed ASSERT_TRUE leaves only this
    // helper; the calling test goes on with its next statement.
    void escribe(const QString& nombre, const QByteArray& json) {
        QFile f(carpeta_.file(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    // Serves as the engine's report folder. GoogleTest builds a new fixture object for each test,
    // so no layout carries over from one to the next.
    TempFolder carpeta_;
};

// A layout of our own: depots grouped by their address, each with the sum of
// its movements, a sub-report of its movements linked by the depot code, a
// logo from the report folder and a picture from a blob field.
TEST_F(ComposicionTest, GroupsSumsSubReportsAndImages) {
    // Codes are padded to four characters in both tables, as the sub-report link matches one
    // against the other. Sorted by code, the two Norte rows stay together, so the address changes
    // once and two groups come out.
    db_.exec(QStringLiteral(
        "INSERT INTO V_TA_DEPOSITO (IDDeposito, DESCRIPCION, Domicilio) VALUES "
        "('   1', 'Central', 'Norte'), ('   2', 'Obrador', 'Norte'), ('   3', 'Taller', 'Sur')"));
    // Depot 1 sums to -3 + -4 = -7 and depot 3 to 10. Depot 2 has no movement, which covers a
    // sub-report without rows.
    db_.exec(QStringLiteral(
        "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Descripcion, Cantidad, IdDeposito) VALUES "
        "('PE', '000100000001X', 'A1', 'Arandela', -3, '   1'), ('PE', '000100000001X', 'B2', 'Bulon', -4, '   1'), "
        "('AJP', '000100000002X', 'C3', 'Cupla', 10, '   3')"));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(carpeta_.file(QStringLiteral("logo.png"))));

    escribe(QStringLiteral("Movs.rpt"), R"({
        "data": {"view": "V_MV_STOCK", "alias": "MOV", "fields": ["ID", "IdDeposito", "IdArticulo", "Descripcion", "Cantidad"],
                 "sort": [{"field": "MOV.ID"}]},
        "sections": {
          "detail": {"height": 5, "items": [
            {"type": "text", "x": 0, "y": 0, "width": 60, "height": 5,
             "value": {"concat": ["mov ", {"trim": {"field": "MOV.IdArticulo"}}, " ", {"field": "MOV.Cantidad"}]}}]},
          "reportFooter": {"height": 5, "items": [
            {"type": "text", "x": 0, "y": 0, "width": 60, "height": 5,
             "value": {"concat": ["submovs ", {"sum": {"field": "MOV.Cantidad"}}]}}]}}})");
    // A "sum" of 1 counts rows. Without "over" it runs on through the whole report (1, 2, 3 in the
    // detail, 3 in the report footer), while "over": "zona" starts again with each group: 2 for
    // Norte, 1 for Sur.
    escribe(QStringLiteral("Depositos.rpt"), R"({
        "page": {"size": "A5", "orientation": "landscape"},
        "data": {"view": "V_TA_DEPOSITO", "alias": "DEP", "fields": ["IDDeposito", "DESCRIPCION", "Domicilio"],
                 "sort": [{"field": "DEP.IDDeposito"}]},
        "groups": [{"name": "zona", "field": "DEP.Domicilio",
                    "header": {"height": 6, "items": [{"type": "text", "x": 0, "y": 0, "width": 80, "height": 6,
                               "value": {"concat": ["Zona ", {"field": "DEP.Domicilio"}]}}]},
                    "footer": {"height": 6, "items": [{"type": "text", "x": 0, "y": 0, "width": 80, "height": 6,
                               "value": {"concat": ["Depositos de la zona: ", {"sum": 1, "over": "zona"}]}}]}}],
        "sections": {
          "pageHeader": {"height": 22, "items": [
            {"type": "image", "x": 0, "y": 0, "width": 40, "height": 20, "file": "logo.png"},
            {"type": "text", "x": 45, "y": 0, "width": 100, "height": 8, "value": {"formula": "Titulo"}}]},
          "detail": {"height": 7, "items": [
            {"type": "text", "x": 0, "y": 0, "width": 80, "height": 6,
             "value": {"concat": ["Deposito ", {"trim": {"field": "DEP.DESCRIPCION"}}, " acumulado ", {"sum": 1}]}},
            {"type": "subreport", "x": 10, "y": 6, "width": 100, "report": "Movs", "link": {"DEP.IDDeposito": "MOV.IdDeposito"}}]},
          "reportFooter": {"height": 6, "items": [
            {"type": "text", "x": 0, "y": 0, "width": 80, "height": 6,
             "value": {"concat": ["Total de depositos: ", {"sum": 1}]}}]}},
        "formulas": {"Titulo": "Sin titulo"}})");
    motor_.setCarpetaReportes(carpeta_.path());
    // The last argument names the sub-report to print, and "movs" matches the layout's "Movs"
    // despite the case. The formula text replaces the layout's own default for Titulo.
    motor_.ImprimeReporte(QStringLiteral("Depositos"), {}, QString(), QString(), QStringLiteral("Titulo = 'Depositos por zona'"),
                          QString(), QString(), QString(), QString(), QStringLiteral("movs"));
    QString texto = TextoPdf(motor_.UltimaSalida());
    // Spacing in text taken from a PDF is not exact, so runs of blanks shrink to one and blank
    // lines drop out before the comparison.
    texto.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    const QStringList lineas = texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList limpias;
    for (const QString& l : lineas)
        if (!l.trimmed().isEmpty()) limpias << l.trimmed();
    // One joined string fixes the order as well as the values. Obrador still prints "submovs 0",
    // since the sub-report's footer appears even when it has no rows.
    EXPECT_EQ(limpias.join(QLatin1Char('|')).toStdString(),
              "Depositos por zona|Zona Norte|Deposito Central acumulado 1|mov A1 -3|mov B2 -4|submovs -7|"
              "Deposito Obrador acumulado 2|submovs 0|Depositos de la zona: 2|Zona Sur|Deposito Taller acumulado 3|"
              "mov C3 10|submovs 10|Depositos de la zona: 1|Total de depositos: 3");

    // Without its name in the call the sub-report is left out.
    motor_.ImprimeReporte(QStringLiteral("Depositos"), {}, QStringLiteral("{DEP.IDDeposito} = '   1'"), QString());
    texto = TextoPdf(motor_.UltimaSalida());
    // No formula is passed this time, so the layout's default title prints: the title of the
    // earlier call must not linger in the engine.
    EXPECT_TRUE(texto.contains(QStringLiteral("Sin titulo")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Central")));
    EXPECT_FALSE(texto.contains(QStringLiteral("mov A1")));
    // Obrador is absent because of the selection, which keeps depot 1 alone; it has nothing to do
    // with the sub-report.
    EXPECT_FALSE(texto.contains(QStringLiteral("Obrador")));

    // The logo is on the page: the PDF holds an image.
    QProcess imagenes;
    imagenes.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), motor_.UltimaSalida()});
    imagenes.waitForFinished();
    EXPECT_GE(QString::fromUtf8(imagenes.readAllStandardOutput()).count(QStringLiteral("image")), 1);

    // A missing logo is an error that names the file.
    QFile::remove(carpeta_.file(QStringLiteral("logo.png")));
    // Both earlier prints found the logo, so this also shows that a picture read before is not
    // reused once its file is gone.
    try {
        motor_.ImprimeReporte(QStringLiteral("Depositos"), {}, QString(), QString());
        ADD_FAILURE() << "printed without its logo";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), AppError::FileNotFound);
        EXPECT_TRUE(e.description().contains(QStringLiteral("logo.png")));
    }
}

}  // namespace

namespace {

// A picture kept in a field prints where the row has one; an empty field
// leaves the place blank.
TEST_F(ComposicionTest, PrintsAPictureFromABlobField) {
    QImage foto(30, 30, QImage::Format_RGB32);
    foto.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    foto.save(&buffer, "PNG");
    // The PNG goes into the script as an SQL hex literal, x'...', so its binary bytes can travel
    // inside a text. The second row keeps NULL as its picture.
    db_.script(QStringLiteral("CREATE TABLE FOTOS_PRUEBA (ID int, Nombre varchar(20) COLLATE CI, Imagen blob);"
                              "INSERT INTO FOTOS_PRUEBA VALUES (1, 'con foto', x'") +
               QString::fromLatin1(png.toHex()) + QStringLiteral("'), (2, 'sin foto', NULL);"));
    escribe(QStringLiteral("Fotos.rpt"), R"({
        "data": {"view": "FOTOS_PRUEBA", "alias": "F", "fields": ["ID", "Nombre", "Imagen"], "sort": [{"field": "F.ID"}]},
        "sections": {"detail": {"height": 32, "items": [
            {"type": "text", "x": 0, "y": 0, "width": 40, "height": 6, "value": {"field": "F.Nombre"}},
            {"type": "image", "x": 50, "y": 0, "width": 30, "height": 30, "field": "F.Imagen"}]}}})");
    motor_.setCarpetaReportes(carpeta_.path());
    motor_.ImprimeReporte(QStringLiteral("Fotos"), {}, QString(), QString());
    const QString texto = TextoPdf(motor_.UltimaSalida());
    EXPECT_TRUE(texto.contains(QStringLiteral("con foto")) && texto.contains(QStringLiteral("sin foto")));
    QProcess imagenes;
    imagenes.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), motor_.UltimaSalida()});
    imagenes.waitForFinished();
    const QStringList filas = QString::fromUtf8(imagenes.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One picture for two rows makes pdfimages list three lines, and 3 - 2 = 1. A second picture
    // drawn for the NULL row would add a line.
    EXPECT_EQ(filas.size() - 2, 1) << filas.join(QLatin1Char('\n')).toStdString();  // two heading lines
}

}  // namespace
