#include <QHash>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "common/conversiones.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/tab_control.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/errores_cptes.h"
#include "voucher_class/lista_totales.h"

namespace {

bool esFilaLlena(const Ui::FlexGrid& g, int fila) { return !QStringView(g.textoCelda(fila, 0)).trimmed().isEmpty(); }

// Rows from 1 on whose code column holds more than blanks. Counted in 32
// bits: a grid holds no more rows than that.
qint32 filasLlenas(const Ui::FlexGrid* g) {
    if (!g) return 0;
    qint32 cantidad = 0;
    for (int fila = 1; fila < g->Rows(); ++fila)
        if (esFilaLlena(*g, fila)) ++cantidad;
    return cantidad;
}

// Whether a key holds the filler characters that an entry's key leaves out.
bool conRelleno(const QString& clave) { return clave.contains(QChar(0xFF)) || clave.contains(QChar(0)); }

// The hash of a key as BuscaClaveEnLista compares it, case ignored: taken
// over its case-folded characters as they are read, so that looking up a
// row's key builds no folded copy of it (FNV-1a, its bits mixed at the end
// so that the low ones, which pick the slot, depend on every character).
size_t hashSinCaso(QStringView texto) {
    quint64 hash = 14695981039346656037ull;
    const auto suma = [&hash](char32_t c) {
        hash ^= c;
        hash *= 1099511628211ull;
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        char32_t c = texto[i].unicode();
        if (c < 0x80) {
            suma(c >= u'A' && c <= u'Z' ? c + 32 : c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), texto[++i].unicode());
        suma(QChar::toCaseFolded(c));
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return size_t(hash);
}

// The grouping list's entries by key: one look-up a row instead of a walk of
// the list. A slot holds a key's number and the high half of its hash, so
// that a probe reads the key's text only when the hashes agree, and the
// slots of a report of tens of thousands of lines stay small enough for the
// processor's cache. A key is kept as a view of its text: the list's entries,
// which outlive the index, hold the texts, and the index holds the few keys
// that are no entry's text.
class IndiceDeClaves {
public:
    explicit IndiceDeClaves(qsizetype previstas) {
        size_t n = 16;
        while (n * 3 < size_t(previstas) * 4) n *= 2;
        huecos_.assign(n, Hueco{});
        claves_.reserve(size_t(previstas));
    }

    // The entry of a key whose hashSinCaso is `hash`, or -1.
    qint32 busca(QStringView clave, size_t hash) const {
        const size_t mascara = huecos_.size() - 1;
        const quint32 marca = marcaDe(hash);
        for (size_t i = hash & mascara;; i = (i + 1) & mascara) {
            const Hueco& h = huecos_[i];
            if (h.clave < 0) return -1;
            const Clave& c = claves_[size_t(h.clave)];
            if (h.marca == marca && c.texto.compare(clave, Qt::CaseInsensitive) == 0) return c.entrada;
        }
    }
    qint32 busca(QStringView clave) const { return busca(clave, hashSinCaso(clave)); }

    // Adds a key that is not in the table yet, whose text outlives the index.
    void agrega(QStringView clave, size_t hash, qint32 entrada) {
        if ((claves_.size() + 1) * 4 > huecos_.size() * 3) crece();
        claves_.push_back({clave, entrada, hash});
        ocupa(hash, qint32(claves_.size() - 1));
    }
    // The same for a key that is no entry's text: the index keeps it.
    void agregaPropia(QString clave, qint32 entrada) {
        propias_.push_back(std::move(clave));
        agrega(propias_.back(), hashSinCaso(propias_.back()), entrada);
    }

private:
    struct Hueco {
        quint32 marca = 0;
        qint32 clave = -1;  // -1: free
    };
    struct Clave {
        QStringView texto;
        qint32 entrada;
        size_t hash;
    };

    static quint32 marcaDe(size_t hash) { return quint32(quint64(hash) >> 32); }
    void ocupa(size_t hash, qint32 clave) {
        const size_t mascara = huecos_.size() - 1;
        size_t i = hash & mascara;
        while (huecos_[i].clave >= 0) i = (i + 1) & mascara;
        huecos_[i] = {marcaDe(hash), clave};
    }
    void crece() {
        huecos_.assign(huecos_.size() * 2, Hueco{});
        for (size_t k = 0; k < claves_.size(); ++k) ocupa(claves_[k].hash, qint32(k));
    }

    std::vector<Hueco> huecos_;
    std::vector<Clave> claves_;
    // A QString's characters stay where they are when the QString moves.
    std::vector<QString> propias_;
};

qint32 acota32(qint64 valor) {
    return qint32(std::clamp<qint64>(valor, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

}  // namespace

bool ClsCmnCptes::ValidaCantidadLineasCpte(const QString& TC, const QString& letra, Ui::FlexGrid* MSFlexGrid1,
                                           Ui::FlexGrid* MSFlexGrid2, Ui::FlexGrid* MSFlexGrid3, qint32& CantLineas,
                                           qint32& CantLineasUsadas, qint32 Agragarle, bool LineasAnteriores) {
    bool resultado = false;
    bool terminado = false;
    Db::RecordsetPtr rs;
    Steps::run(
        {
            // 1: an electronic voucher has no printed form.
            [&] {
                if (!esElectronica) return;
                CantLineas = 0;
                resultado = terminado = true;
            },
            // 2: the limit of the first printer-settings row of the type and letter.
            [&] {
                if (terminado || LineasAnteriores) return;
                gConexion().AbreRecordset(QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC=") +
                                              ModGlobal::LiteralTexto(TC) + QStringLiteral(" AND LETRA=") +
                                              ModGlobal::LiteralTexto(letra) + QStringLiteral(" ORDER BY ID"),
                                          rs);
            },
            [&] {
                if (terminado || LineasAnteriores) return;
                CantLineas =
                    rs && !rs->Eof()
                        ? Numeros::AEntero32(Utilidades::ValorNumerico(
                                                 Utilidades::ValorCampo(rs->Fields(QStringLiteral("CantLineas"))))
                                                 .toDouble())
                        : 0;
            },
            [&] {
                if (terminado || LineasAnteriores) return;
                gConexion().CierraRecordset(rs);
            },
            // 3: no limit.
            [&] {
                if (terminado || CantLineas != 0) return;
                resultado = terminado = true;
            },
            // 4: the filled rows of the grids given.
            [&] {
                if (terminado) return;
                const qint64 usadas =
                    qint64(filasLlenas(MSFlexGrid1)) + filasLlenas(MSFlexGrid2) + filasLlenas(MSFlexGrid3);
                CantLineasUsadas = acota32(usadas);
                // 5
                resultado = usadas + Agragarle <= CantLineas;
            },
        },
        [](const AppError& error) { return ReportaErrorCptes(error, QStringLiteral("ValidaCantidadLineasCpte")); });
    return resultado;
}

qint32 ClsCmnCptes::CuentaItems(Ui::FlexGrid* MSFlexGrid1, Ui::FlexGrid* MSFlexGrid2, Ui::FlexGrid* MSFlexGrid3,
                                qint32& CantTareas, qint32& CantArticulos, qint32& CantOtrosConceptos,
                                double& TotUnidades) {
    qint32 resultado = 0;
    const bool completo =
        Steps::run({
                       [&] {
                           CantTareas = CantArticulos = CantOtrosConceptos = 0;
                           TotUnidades = 0;
                       },
                       [&] { CantTareas = filasLlenas(MSFlexGrid1); },
                       [&] {
                           if (!MSFlexGrid2) return;
                           Moneda total;
                           for (int fila = 1; fila < MSFlexGrid2->Rows(); ++fila) {
                               if (!esFilaLlena(*MSFlexGrid2, fila)) continue;
                               ++CantArticulos;
                               total += Utilidades::ValorNumerico(MSFlexGrid2->TextMatrix(fila, 7).trimmed());
                               TotUnidades = total.toDouble();
                           }
                       },
                       [&] { CantOtrosConceptos = filasLlenas(MSFlexGrid3); },
                       [&] { resultado = acota32(qint64(CantTareas) + CantArticulos + CantOtrosConceptos); },
                   },
                   [](const AppError& error) { return ReportaErrorCptes(error, QStringLiteral("CuentaItems&")); });
    return completo ? resultado : 0;
}

void ClsCmnCptes::TotalizadorControl(Ui::FlexGrid* MSFlexGrid1, Ui::FlexGrid* MSFlexGrid2, Ui::FlexGrid* MSFlexGrid3,
                                     Ui::FlexGrid& MSFlexGrid4, Ui::TabControl& SSTab1, bool AbiertoPorRubro,
                                     bool AbiertoPorTipo) {
    Ui::FlexGrid& g4 = MSFlexGrid4;
    const Steps::Reporter reporta = [](const AppError& error) {
        return ReportaErrorCptes(error, QStringLiteral("TotalizadorControl"));
    };
    // Set when the user leaves at a failed description look-up: nothing more
    // is written.
    bool sale = false;
    // Each block writes its summary into the last row, colours it and adds
    // a row, so the grid always ends with an empty row.
    auto resumen = [&](int tab, const QString& cantidad, const QString& total, bool conTotal) {
        const int fila = g4.Rows() - 1;
        g4.setTextMatrix(fila, 0, SSTab1.TabCaption(tab));
        g4.setTextMatrix(fila, 1, cantidad);
        if (conTotal) g4.setTextMatrix(fila, 2, total);
        PintarFila(fila, g4, ColorResumen);
        g4.setRows(g4.Rows() + 1);
    };

    auto bloqueTareas = [&] {
        qint32 horas = 0, minutos = 0, cantidad = 0;
        if (MSFlexGrid1)
            for (int fila = 1; fila < MSFlexGrid1->Rows(); ++fila) {
                if (!esFilaLlena(*MSFlexGrid1, fila)) continue;
                const double m = ModGlobal::HoraAMinutos(MSFlexGrid1->TextMatrix(fila, 2), QStringLiteral("HHHH"),
                                                         QStringLiteral("MM"), true);
                qint32 h = 0, r = 0;
                ModGlobal::MinutosAHora(m, h, r, false);
                horas += h;
                minutos += r;
                ++cantidad;
            }
        // Minutes are not carried into hours.
        resumen(0, QString::number(cantidad), QString::number(horas) + QLatin1Char(':') + QString::number(minutos),
                true);
    };

    auto bloqueArticulos = [&] {
        // Emptied to its one empty entry, keeping its room for the new ones.
        gListaTotales.resize(1);
        gListaTotales[0] = EntradaTotal{};
        int columna = 0;
        QString vista, campoClave;
        if (AbiertoPorRubro) {
            columna = 25;
            vista = QStringLiteral("V_ta_Rubros");
            campoClave = QStringLiteral("IdRubro");
        } else if (AbiertoPorTipo) {
            columna = 24;
            vista = QStringLiteral("V_ta_TipoArticulo");
            campoClave = QStringLiteral("Tipo");
        }
        // Grouped by article code, a group is named after the description of
        // its first row (entry 0, the rows without a key, has none). The
        // description is read where the grid keeps it, which nothing changes
        // before the groups are written.
        std::vector<QStringView> descripciones;
        const qsizetype previstas = MSFlexGrid2 ? MSFlexGrid2->Rows() : 1;
        IndiceDeClaves indice(previstas);
        indice.agregaPropia(ModGlobal::ClaveDeEntrada(gListaTotales[0]), 0);
        if (vista.isEmpty()) {
            descripciones.reserve(size_t(previstas));
            descripciones.emplace_back();
        }
        // Each entry's quantity, written into its Valor once every row is
        // counted; a key met again adds to the quantity as its text reads
        // back. Entry 0 has none until a row falls in it.
        std::vector<std::optional<double>> sumas(1);
        sumas.reserve(size_t(previstas));
        gListaTotales.reserve(previstas);
        double total = 0;
        qint32 cantidad = 0;
        if (MSFlexGrid2)
            for (int fila = 1; fila < MSFlexGrid2->Rows(); ++fila) {
                const QString& codigo = MSFlexGrid2->textoCelda(fila, 0);
                if (QStringView(codigo).trimmed().isEmpty()) continue;
                const QString& textoClave = columna == 0 ? codigo : MSFlexGrid2->textoCelda(fila, columna);
                const QStringView clave = QStringView(textoClave).trimmed();
                const double q = Numeros::ValorRegional(MSFlexGrid2->textoCelda(fila, 7));
                const size_t hash = hashSinCaso(clave);
                const qint32 encontrada = indice.busca(clave, hash);
                if (encontrada == -1) {
                    const qint32 nueva = qint32(gListaTotales.size());
                    gListaTotales.append({textoClave.trimmed(), QString()});
                    sumas.push_back(q);
                    const QString& campo = gListaTotales.last().Campo;
                    // The entry is found again by its key without the filler
                    // characters; the first entry of a key keeps it.
                    if (!conRelleno(campo))
                        indice.agrega(campo, hash, nueva);
                    else if (QString limpia = ModGlobal::ClaveDeEntrada(gListaTotales.last());
                             indice.busca(limpia) == -1)
                        indice.agregaPropia(std::move(limpia), nueva);
                    if (vista.isEmpty()) descripciones.emplace_back(MSFlexGrid2->textoCelda(fila, 1));
                } else {
                    std::optional<double>& suma = sumas[size_t(encontrada)];
                    const QString previa = suma ? Numeros::TextoPorDefecto(*suma) : gListaTotales[encontrada].Valor;
                    suma = q + Utilidades::ValorMoneda(previa);
                }
                total += q;
                ++cantidad;
            }
        // Groups of the same quantity share its text.
        QHash<double, QString> textos;
        for (qint32 i = 0; i < gListaTotales.size(); ++i) {
            const std::optional<double>& suma = sumas[size_t(i)];
            if (!suma) continue;
            QString& texto = textos[*suma];
            if (texto.isNull()) texto = Numeros::TextoPorDefecto(*suma);
            gListaTotales[i].Valor = texto;
        }
        resumen(1, QString::number(cantidad), Numeros::TextoPorDefecto(total), true);
        if (cantidad == 0) return;
        for (qint32 i = 0; i < gListaTotales.size(); ++i) {
            const EntradaTotal& entrada = gListaTotales[i];
            QString leida;
            QStringView descripcion;
            if (!vista.isEmpty()) {
                // A failed look-up passed over (answer 5) leaves the group's description empty.
                const QString clave = ModGlobal::ClaveDeEntrada(entrada);
                sale = !Steps::run({[&] {
                                       leida = Utilidades::ValorCampoTexto(gConexion().BuscaValor(
                                           vista, clave, QStringLiteral("Descripcion"), campoClave, 8));
                                   }},
                                   reporta);
                if (sale) return;
                descripcion = leida;
            } else {
                descripcion = descripciones[size_t(i)].trimmed();
            }
            QString nombre;
            nombre.reserve(entrada.Campo.size() + 1 + descripcion.size());
            nombre.append(entrada.Campo).append(QLatin1Char('-')).append(descripcion);
            // The quantity first: the row's cells are then made at once.
            const int fila = g4.Rows() - 1;
            g4.setTextMatrix(fila, 2, entrada.Valor);
            g4.setTextMatrix(fila, 0, nombre);
            PintarFila(fila, g4, ColorGrupo);
            g4.setRows(g4.Rows() + 1);
        }
    };

    auto bloqueOtros = [&] { resumen(2, QString::number(filasLlenas(MSFlexGrid3)), QString(), false); };

    // The grid draws once, with every row written: a row added or painted
    // while it draws would scroll it and repaint it each time.
    Ui::SinDibujo sinDibujo(g4);
    Steps::run({
                   [&] { g4.setRows(2); },
                   [&] {
                       if (SSTab1.TabVisible(0)) bloqueTareas();
                   },
                   [&] {
                       if (SSTab1.TabVisible(1)) bloqueArticulos();
                   },
                   [&] {
                       if (!sale && SSTab1.TabVisible(2)) bloqueOtros();
                   },
                   [&] {
                       if (!sale) PintarFila(g4.Rows() - 1, g4, ColorFinal);
                   },
               },
               reporta);
}
