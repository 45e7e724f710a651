// Keys typed ahead, as a scanner or a fast typist gives them: every key of a
// long report is waiting before the first is handled, and each goes to the
// window and box that have the focus when it is handled. Each lands where it
// would land typed one at a time: fifty lines typed without a pause (codes,
// Enter through their units and depots, quantities, Enter on to the next
// line) and F5 store exactly what was typed, on a C and a Spanish
// (Argentina) desktop, with the depot column hidden and shown.
#include <QTest>

#include "filas_consulta.h"
#include "parte_por_teclado.h"
#include "support/teclas_en_cola.h"
#include "ventana_en_region.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Caso {
    const char* nombre;
    const char* localeC;
    const char* localeQt;
    bool conDeposito;  // whether the settings show the line's depot
};

const Caso kCasos[] = {
    {"C_SinDeposito", "C.UTF-8", "C", false},
    {"C_ConDeposito", "C.UTF-8", "C", true},
    {"es_AR_SinDeposito", "es_AR.UTF-8", "es_AR", false},
    {"es_AR_ConDeposito", "es_AR.UTF-8", "es_AR", true},
};

class TeclasAdelantadasTest : public VentanaEnRegionTest, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        VentanaEnRegionTest::SetUp();
        const Caso& c = GetParam();
        enRegion(c.nombre, c.localeC, c.localeQt);
        base().ajuste(QStringLiteral("PideDepositoEnCptes"),
                      c.conDeposito ? QStringLiteral("SI") : QStringLiteral("NO"));
    }
};

TEST_P(TeclasAdelantadasTest, FiftyLinesTypedWithoutAPauseAreStoredAsTyped) {
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 0).center());
    const QString id = campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA");

    // A code, Enter (on to the unit), Enter (its editor), Enter (on past
    // the depot, which takes two more when it shows), the quantity, Enter.
    const QString enters = GetParam().conDeposito ? QStringLiteral("\r\r\r\r\r") : QStringLiteral("\r\r\r");
    const struct {
        const char* codigo;
        const char* cantidad;  // as typed, a point for the decimals
        const char* guardada;  // as stored
    } articulos[] = {{"4711", "3", "-3"},
                     {"4712", "12", "-12"},
                     {"CABLE-2.5", "2.5", "-2.5"},
                     {"LAMP-LED-9W", "1", "-1"},
                     {"12345", "0.25", "-0.25"}};
    QStringList esperado;
    for (int i = 0; i < 50; ++i) {
        const auto& a = articulos[i % std::size(articulos)];
        TeclasEnCola::EncolaTexto(QString::fromLatin1(a.codigo) + enters + QString::fromLatin1(a.cantidad) + u'\r');
        esperado << QString::fromLatin1(a.codigo) + QStringLiteral("|1|") + QString::fromLatin1(a.guardada);
    }
    TeclasEnCola::Encola(Qt::Key_F5);
    TeclasEnCola::Entrega();

    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(filasConsulta(base().conexion(),
                            QStringLiteral("SELECT IdArticulo, IdDeposito, Cantidad FROM V_MV_STOCK WHERE TC = 'PE' AND "
                                           "IdComprobante = '") +
                                id + QStringLiteral("' ORDER BY ID"))
                  .join(u'\n')
                  .toStdString(),
              esperado.join(u'\n').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Escritorios, TeclasAdelantadasTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
