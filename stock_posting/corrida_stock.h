#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVector>
#include <vector>

#include "common/moneda.h"
#include "platform/db/conexion_bd.h"
#include "platform/error.h"
#include "stock_posting/maestro_grabacion.h"
#include "stock_posting/stock.h"
#include "voucher_class/cls_cmn_cptes.h"

namespace Ui {
class FlexGrid;
}

// The state of one posting run (ClsCmnCptes::ActualizaStock), shared by its
// steps: the preparation, the passes over the grid, each row's lot/serial
// entries, the movement row builder and the kit step after the passes.
struct CorridaStock {
    CorridaStock(ClsCmnCptes& clase, Ui::FlexGrid& grid, ClsCmnCptes::ArgumentosStock& argumentos)
        : cls(clase), grilla(grid), a(argumentos) {}

    ClsCmnCptes& cls;
    Ui::FlexGrid& grilla;
    ClsCmnCptes::ArgumentosStock& a;

    // Pass (1 or 2 while the passes run, one more after them), its sign
    // (+1 into stock, -1 out of it), the last Secuencia written, the grid row.
    int pasada = 1;
    int signo = -1;
    float Secuencia = 0;
    int fila = 0;
    // The current entry of the row: its number (from 1), the row's count of
    // entries, its lot and serial (fitted to 25) and its quantity.
    qint32 entrada = 0;
    qint32 cantEntradas = 0;
    QString loteEntrada;
    QString serieEntrada;
    double cantEntrada = 0;

    // The arguments that said "ELDELGRID": each row gives its own.
    bool tcOrigenDelGrid = false;
    bool cpteOrigenDelGrid = false;
    bool motivoDelGrid = false;
    // Settings read once per run.
    bool cargaInsumosProduccion = false;
    bool loteAutomaticoIng = false;
    bool loteAutomaticoIngOP = false;
    bool confirmaUDEquiv = false;
    bool irOblig = false;
    // The voucher: a production order, one whose products already came in
    // through 'spnl' movements, a purchase voucher.
    bool esOP = false;
    bool tieneSPNL = false;
    bool esCompras = false;

    // Kept across movement rows: the accounting-entry type (text mode), the
    // last row's supplier account, whether some row was a loan.
    qint16 TipoMov = 0;
    QString cuentaA;
    bool enComodato = false;
    // The depot literal pass 1 wrote for each grid row (a transfer's pass 2
    // names it as the destination).
    QHash<int, QString> depositoFila;

    // Whether the kit step already removed the component voucher that an
    // earlier save of the voucher wrote (a transfer runs the step twice).
    bool insumosAnterioresBorrados = false;
    // Direct mode: what those component vouchers took, read before they go,
    // which the kits of this save may take again; by article and depot
    // (trimmed, case-folded, "|" between), each lot with what of it is still
    // to take again, in the order they took them. And the numbers they were
    // stored under, which the new ones take again.
    QHash<QString, QVector<Stock::LoteCantidad>> insumosRetomables;
    QStringList numerosInsumosAnteriores;

    // The grid rows whose value the accounting entry already holds: a row
    // split over several lots or serial numbers, or posted in two passes,
    // posts its amount once.
    QSet<int> filasAsentadas;

    // The master rows of the grid's articles, read once per run (see
    // articuloDelMaestro).
    QHash<QString, ArticuloCorrida> maestro;
    bool maestroLeido = false;
    // The same for each grid row, found when they were read: the row's code
    // then (fitted to 25), its master row (null when the read did not
    // return it), and whether the code could be looked up at all.
    struct MaestroDeFila {
        QString codigo;
        const ArticuloCorrida* articulo = nullptr;
        bool clave = false;
        // The row's article cell as it was then.
        QString celda;
    };
    QVector<MaestroDeFila> maestroFila;

    // The customs data of each lot the run wrote, by its trimmed text: a
    // lot split over many rows is read once.
    struct DespachoLote {
        QString controladoPor;
        QString idOrigen;
    };
    QHash<QString, DespachoLote> despachos;

    // A movement row's value made from a text that is the same for nearly
    // every row of a run (the voucher type, the cash box, the technician,
    // the business unit, the currency, the reason): made again only when
    // that text changes.
    template <typename T>
    struct Fijo {
        QString de;
        T valor{};
        bool hecho = false;
    };
    using ValorFijo = Fijo<Db::ValorSql>;
    ValorFijo tipoFijo, cajaFija, tecnicoFijo, unidadNegocioFija, monedaFija, motivoFijo;
    // And the voucher's number, complement and date, the seller, the origin
    // voucher type, and the position cell (the same on nearly every row).
    ValorFijo comprobanteFijo, complementoFijo, fechaFija, vendedorFijo, tcOrigenFijo, posicionFija;
    // The values of a row's number cells, by column: most cells hold the
    // same text on every row. Read as an amount (numeros) or as the literal
    // routine reads a number's text (numerosDeTexto).
    std::vector<ValorFijo> numeros, numerosDeTexto;
    // The same for the literals made of a grid cell (the row's depot, its
    // reason, its origin voucher), kept as the SQL text they are.
    ValorFijo depositoFijo, motivoFilaFijo, cpteOrigenFijo;
    // Whether a row's tax-exempt cell marks it exempt.
    Fijo<bool> exentoFijo;
    template <typename T, typename Hace>
    static const T& fijo(Fijo<T>& f, const QString& de, const Hace& hace) {
        if (!f.hecho || f.de != de) {
            f.valor = hace(de);
            f.de = de;
            f.hecho = true;
        }
        return f.valor;
    }

    // The values of the movement row written last, kept for their room:
    // the next row's are moved in there instead of into a new list.
    QVector<Db::ValorSql> valoresLibres;
    // The texts codigo4 fitted last and what they gave.
    struct Ajustado {
        QString de;
        QString hecho;
    };
    QVarLengthArray<Ajustado, 8> ajustados;

    // Set when an error was answered "Ignore": the run goes on, but ends with
    // HayError so that the caller rolls back.
    bool huboErrorIgnorado = false;

    // Executes the statement (direct mode; with the accounting statements of
    // the grid row when `asiento` and the row is not in the entry yet) or
    // appends it to SqlTemp (text mode). A database error shows its message,
    // an entry that cannot be written whole has shown its own; either sets
    // HayError and answers false: the run stops there.
    bool escribe(const QString& sentencia, bool asiento);
    // The same for a statement with its values apart (a movement row): it
    // runs as the text it makes, whose values the engine need not read back
    // out of it.
    bool escribe(const Db::SentenciaConValores& sentencia, bool asiento);
    // The accounting statements of grid row `soloRegistro` (0: the whole
    // grid); sinAsiento when the entry cannot be written whole.
    QString asientoDeFila(qint32 soloRegistro, bool& sinAsiento);
    // Reports an error raised inside the run (the progress window closed
    // first) and returns the answer: 4 repeat, 5 go on, other leave.
    int reporta(const AppError& error);
    // The master row of an article of the grid (a code fitted to 25), from
    // one read of all the grid's articles; nullptr when that read cannot
    // tell, and the caller reads the row itself. A failed read raises.
    const ArticuloCorrida* articuloDelMaestro(const QString& codigo);
    // The same for the article of grid row `fila` (its code fitted to 25),
    // without looking the code up again while the row holds the code read.
    const ArticuloCorrida* articuloDeFila(int fila, const QString& codigo);
    // What the read found for grid row `fila` (its code fitted to 25 and its
    // master row), while the row's article cell still holds the text read
    // then and the code could be looked up; nullptr otherwise, and the
    // caller fits the code and looks it up (articuloDeFila).
    const MaestroDeFila* maestroDeFila(int fila);
    // A code fitted to a width of 4 (Utilidades::FormateaCodigo): the units
    // of a run are a few, each fitted once.
    QString codigo4(const QString& de);
    // What ModGlobal::ObtieneDespachoLote gives a lot (from empty outputs),
    // read once per lot of the run.
    const DespachoLote& despachoDeLote(const QString& lote);
    void leeMaestro();

private:
    // The accounting statements that go with the current grid row's first
    // movement (empty once the row is in the entry); false when the entry
    // cannot be written whole, the run then stops.
    bool asientosDeLaFila(bool asiento, QString& asientos);
    // What the statement just run reported: false (HayError set, the
    // message shown) on a database error.
    bool resultado(Db::ConexionBD& conexion);
};

// The movement row of the current entry, as its INSERT statement.
Db::SentenciaConValores ArmaMovimientoStock(CorridaStock& c);

// The kit step after the passes: the components of the kit articles of the
// grid, posted as a component voucher. It may write rows (through escribe)
// and stop the run by setting HayError.
void PasoInsumos(CorridaStock& c);
