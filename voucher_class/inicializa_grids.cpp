/*
 * Gathers what the grid layout depends on, namely the voucher type, its system and the
 * configuration settings, into one DisenoGrillas::Entrada and hands it with the grids and editors
 * to DisenoGrillas::Disena. The layout code thus gets its settings as plain data, read afresh on
 * every call.
 */
#include "common/globals.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/configuracion_cptes.h"
#include "voucher_class/diseno_grillas.h"

namespace {

// The system of a voucher type: column SISTEMA of its first row in the
// voucher-type table, trimmed; empty when the type has none.
QString SistemaDelTipo(const QString& TC) {
    // The type is trimmed and put through FormateaCodigo with width 4, so that it is compared with
    // CODIGO in the form the table is searched by.
    const QString codigo = Utilidades::FormateaCodigo(TC.trimmed(), 4);
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(
        QStringLiteral("SELECT SISTEMA FROM V_TA_CPTE with(nolock) WHERE CODIGO = ") + ModGlobal::LiteralTexto(codigo),
        rs);
    if (!rs || rs->Eof()) return QString();
    return Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs->Fields(QStringLiteral("Sistema")))).trimmed();
}

}  // namespace

void ClsCmnCptes::InicializaGrids(Ui::FlexGrid* MSFlexGrid1, Ui::FlexGrid* MSFlexGrid2, Ui::FlexGrid* MSFlexGrid3,
                                  Ui::TextBox* TxtEdit, Ui::TextBox* txtEdit2, Ui::TextBox* txtEdit3,
                                  const QWidget& obj, const QString& TC, Ui::FlexGrid* MSFlexGrid4) {
    using ConfiguracionCptes::Lee;
    DisenoGrillas::Entrada e;
    e.TC = TC;
    e.Sistema = SistemaDelTipo(TC);
    e.PideDepositoEnCptes = Lee(QStringLiteral("PideDepositoEnCptes"));
    e.NoMostrarImportesEnOT = Lee(QStringLiteral("NoMostrarImportesEnOT"));
    e.NombreArticulos = Lee(QStringLiteral("NombreArticulos"));
    // These settings are read just when an article grid is passed; without one their fields keep
    // the values Entrada starts with, and the look-ups are spared.
    if (MSFlexGrid2) {
        e.V_ListaPreciosPorItemArticulos = Lee(QStringLiteral("V_ListaPreciosPorItemArticulos"));
        e.ConfirmaUDEquiv = Lee(QStringLiteral("ConfirmaUDEquiv"));
        e.V_DescuentoPorArticulos = Lee(QStringLiteral("V_DescuentoPorArticulos"));
        e.ComprasDescuentoPorArticulo = Lee(QStringLiteral("ComprasDescuentoPorArticulo"));
        e.TransporteCombustibles = Lee(QStringLiteral("TransporteCombustibles"));
        e.Maderera = ConfiguracionCptes::Maderera();
    }
    // The grid and editor pointers go on as received, null ones included.
    DisenoGrillas::Disena(e, MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, TxtEdit, txtEdit2, txtEdit3, obj, MSFlexGrid4);
}
