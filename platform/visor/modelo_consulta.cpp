#include "platform/visor/modelo_consulta.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include "platform/db/texto_plegado.h"
#include "platform/error.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/texto.h"
#include "platform/visor/hilo_busqueda.h"

namespace Visor {

namespace {

// A field's value as the list shows it: Null as empty, dates in the short
// form, numbers without needless decimals and with the regional decimal
// separator, as every other screen shows them, and flags as a Spanish
// desktop writes them ("Sí", "No").
QString textoDe(const QVariant& valor) {
    if (valor.isNull() || !valor.isValid()) return QString();
    switch (valor.metaType().id()) {
        case QMetaType::QDate:
            return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime: {
            const QDateTime fecha = valor.toDateTime();
            if (fecha.time() == QTime(0, 0)) return fecha.date().toString(QStringLiteral("dd/MM/yyyy"));
            return fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return Texto::NumeroPorDefecto(valor.toDouble(), AyudaFormulario::SeparadorDecimal().at(0));
        case QMetaType::Bool:
            return valor.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
        default:
            return valor.toString();
    }
}

}  // namespace

QString Plegado(const QString& texto) { return Db::TextoPlegado(texto); }

// The decimal separator numbers are shown with, and searched by.
QString ModeloConsulta::separador() { return QString(AyudaFormulario::SeparadorDecimal().at(0)); }

ModeloConsulta::ModeloConsulta(Db::ConexionBD& conexion, QString sql, QObject* parent, bool cuenta)
    : QAbstractTableModel(parent), conexion_(conexion), sql_(std::move(sql)) {
    buscaTabla();
    abre();
    for (int c = 0; c < rs_->FieldCount(); ++c) columnas_ << rs_->FieldName(c);
    if (cuenta) {
        // The statement is the caller's; its rows are counted as a derived table.
        Db::RecordsetPtr filas;
        conexion_.AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM (") + sql_ + QStringLiteral(") AS filas"), filas);
        total_ = filas->Eof() ? 0 : filas->Fields(0).toLongLong();
        conexion_.CierraRecordset(filas);
    } else {
        total_ = -1;
    }
    lee(kPagina);
}

// A search under way is stopped before the model goes: its thread must not
// tell a model that is no more.
ModeloConsulta::~ModeloConsulta() { hilo_.reset(); }

// The search as a condition on the query's columns, so that the database
// skips the rows without the text and only the rows shown are read; empty
// when there is no search or the columns cannot all be named (two of the same
// name). The list still compares each row it reads, so a condition that
// keeps a row too many changes nothing.
QString ModeloConsulta::condicion(const QString& buscada) const {
    if (buscada.isEmpty() || !buscaEnBase_) return QString();
    QString valores;
    for (int c = 0; c < columnas_.size(); ++c) {
        for (int d = 0; d < c; ++d)
            if (columnas_[d].compare(columnas_[c], Qt::CaseInsensitive) == 0) return QString();
        valores += QStringLiteral(", filas.\"") + QString(columnas_[c]).replace(u'"', QStringLiteral("\"\"")) + u'"';
    }
    return QStringLiteral(" WHERE fm_contiene(") + Db::ConexionBD::FormateaLiteral(buscada, QStringLiteral("'")) +
           QStringLiteral(", ") + Db::ConexionBD::FormateaLiteral(separador(), QStringLiteral("'")) + valores + u')';
}

// Where the query is a plain read of one table ("select a, b from t [where
// ...] [order by ...]"), the table's name in it, so that a search can narrow
// the table to the rows an index says may hold the text: the query keeps its
// own condition and order, and its columns are the table's own.
void ModeloConsulta::buscaTabla() {
    static const QRegularExpression simple(
        QStringLiteral(
            "^\\s*select\\s+(?:\\*|\\w+(?:\\s*,\\s*\\w+)*)\\s+from\\s+(\\w+)(?:\\s+(?:where|order\\s+by)\\b.*)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // What could bring in rows or columns of another table, or hide part of the text.
    static const QRegularExpression otras(
        QStringLiteral("\\b(?:union|except|intersect|join|group|having|limit)\\b|--|/\\*|;"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = simple.match(sql_);
    if (!m.hasMatch() || otras.match(sql_, m.capturedEnd(1)).hasMatch()) return;
    tabla_ = m.captured(1);
    desdeTabla_ = m.capturedStart(1);
}

// The query as it runs: with the search's condition `donde` and the order
// asked for around the caller's statement (or `base`, which narrows it).
QString ModeloConsulta::completa(const QString& base, const QString& donde) const {
    if (orden_ < 0 && donde.isEmpty()) return base;
    // The column is a number of ours, never text from outside.
    QString texto = QStringLiteral("SELECT * FROM (") + base + QStringLiteral(") AS filas") + donde;
    if (orden_ >= 0)
        texto += QStringLiteral(" ORDER BY ") + QString::number(orden_ + 1) +
                 (sentido_ == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString());
    return texto;
}

// Runs the query from its first row, in the order asked for.
void ModeloConsulta::abre(const Db::BusquedaResuelta* candidatas) {
    // The rows read so far are not shown again: the statement is let go of
    // first, so that nothing reads its remaining rows ahead.
    if (rs_) conexion_.CierraRecordset(rs_);
    const QString donde = condicion(busqueda_);
    const QString todas = completa(sql_, donde);
    const bool narrows = !donde.isEmpty() && !tabla_.isEmpty();
    // The query over the rows `halladas` narrows the table to; the engine
    // keeps the order of the rows as the query reads them.
    const auto consulta = [&](const QString& halladas) {
        if (!narrows || halladas.isEmpty()) return todas;
        return completa(sql_.left(desdeTabla_) + QStringLiteral("(SELECT * FROM ") + tabla_ +
                            QStringLiteral(" WHERE ") + halladas + QStringLiteral(") AS ") + tabla_ +
                            sql_.mid(desdeTabla_ + tabla_.size()),
                        donde);
    };
    const auto aqui = [&] {
        return narrows ? conexion_.CondicionBusqueda(tabla_, columnas_, busqueda_, separador(), todas) : QString();
    };
    Db::RecordsetPtr rs;
    try {
        conexion_.AbreRecordset(consulta(candidatas ? candidatas->condicion : aqui()), rs, Db::adOpenForwardOnly,
                                Db::adLockReadOnly);
        // Rows found as the file stood when the search was asked for are
        // the rows of this query only if nothing was written since: looked
        // at once the query reads, so that a later write changes nothing.
        // Otherwise the narrowing is worked out here, as the file stands.
        if (narrows && candidatas && candidatas->delMomento &&
            (marca_.isEmpty() || conexion_.MarcaCambios() != marca_)) {
            conexion_.CierraRecordset(rs);
            conexion_.AbreRecordset(consulta(aqui()), rs, Db::adOpenForwardOnly, Db::adLockReadOnly);
        }
    } catch (const AppError&) {
        // An engine without the search function: the list compares every row itself.
        if (donde.isEmpty()) throw;
        buscaEnBase_ = false;
        return abre(candidatas);
    }
    rs_ = std::move(rs);
}

// Reads rows until `cuantas` more are shown or the query ends.
void ModeloConsulta::lee(int cuantas) {
    QVector<QStringList> nuevas = siguientes(cuantas);
    if (nuevas.isEmpty()) return;
    beginInsertRows(QModelIndex(), int(filas_.size()), int(filas_.size() + nuevas.size() - 1));
    filas_ += std::move(nuevas);
    endInsertRows();
    emit FilasLeidas();
}

// The next rows of the query that the list shows, at most `cuantas`.
QVector<QStringList> ModeloConsulta::siguientes(int cuantas) {
    QVector<QStringList> nuevas;
    while (rs_ && !rs_->Eof() && nuevas.size() < cuantas) {
        QStringList fila;
        fila.reserve(columnas_.size());
        for (int c = 0; c < columnas_.size(); ++c) fila << textoDe(rs_->Fields(c));
        rs_->MoveNext();
        if (!busqueda_.isEmpty()) {
            bool tiene = false;
            for (const QString& celda : std::as_const(fila))
                if (Db::ContienePlegado(celda, busqueda_)) {
                    tiene = true;
                    break;
                }
            if (!tiene) continue;
        }
        nuevas.push_back(std::move(fila));
    }
    // The query's end lets go of the statement.
    if (rs_ && rs_->Eof()) conexion_.CierraRecordset(rs_);
    return nuevas;
}

void ModeloConsulta::Busca(const QString& texto) {
    Pide(texto);
    Espera();
}

void ModeloConsulta::Pide(const QString& texto) {
    const QString buscada = Plegado(texto.trimmed());
    if (buscando_ ? buscada == pedida_ : buscada == busqueda_ && !filas_.isEmpty()) return;
    // Whatever is under way is for an older text.
    ++numero_;
    if (buscando_) hilo_->Pide(numero_, nullptr);
    buscando_ = false;
    pedida_ = buscada;
    marca_ = conexion_.MarcaCambios();
    const QString donde = condicion(buscada);
    Db::BusquedaPreparada busqueda;
    if (!donde.isEmpty() && !tabla_.isEmpty())
        busqueda = conexion_.PreparaBusqueda(tabla_, columnas_, buscada, separador(), completa(sql_, donde));
    if (!busqueda) {
        const Db::BusquedaResuelta ninguna;
        return muestra(buscada, &ninguna);
    }
    if (!hilo_)
        hilo_ = std::make_unique<HiloBusqueda>(
            [this] { QMetaObject::invokeMethod(this, &ModeloConsulta::llega, Qt::QueuedConnection); });
    buscando_ = true;
    hilo_->Pide(numero_, std::move(busqueda));
}

void ModeloConsulta::Espera() {
    if (!buscando_) return;
    const Db::BusquedaResuelta candidatas = hilo_->Espera(numero_);
    buscando_ = false;
    muestra(pedida_, &candidatas);
}

// A search's work ended on its thread: its rows are shown, unless a newer
// search took its place meanwhile.
void ModeloConsulta::llega() {
    Db::BusquedaResuelta candidatas;
    if (!buscando_ || !hilo_->Toma(numero_, &candidatas)) return;
    buscando_ = false;
    muestra(pedida_, &candidatas);
}

void ModeloConsulta::muestra(const QString& buscada, const Db::BusquedaResuelta* candidatas) {
    busqueda_ = buscada;
    reabre(candidatas, false);
    emit FilasLeidas();
    emit Buscada();
}

// The query opened again and its first page read. The list is told of the
// new rows by one reset (it lays them out once), unless they are the very
// rows it shows and `siempre` is false: the next key of a text often finds
// the same rows, and nothing shown would change. When the read fails the
// list is emptied, and never left in the middle of a reset.
void ModeloConsulta::reabre(const Db::BusquedaResuelta* candidatas, bool siempre) {
    QVector<QStringList> nuevas;
    try {
        abre(candidatas);
        nuevas = siguientes(kPagina);
    } catch (...) {
        beginResetModel();
        filas_.clear();
        endResetModel();
        throw;
    }
    if (!siempre && nuevas == filas_) return;
    beginResetModel();
    filas_.swap(nuevas);
    endResetModel();
}

void ModeloConsulta::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnas_.size()) return;
    orden_ = column;
    sentido_ = order;
    reabre(nullptr, true);
    emit FilasLeidas();
}

QString ModeloConsulta::Texto(int fila, int columna) const {
    if (fila < 0 || fila >= filas_.size()) return QString();
    return filas_[fila].value(columna);
}

int ModeloConsulta::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(filas_.size()); }

int ModeloConsulta::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columnas_.size());
}

QVariant ModeloConsulta::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return QVariant();
    return Texto(index.row(), index.column());
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return columnas_.value(section);
}

bool ModeloConsulta::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && rs_ != nullptr; }

void ModeloConsulta::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid()) lee(kPagina);
}

}  // namespace Visor
