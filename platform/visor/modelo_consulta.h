#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

#include "platform/db/conexion_bd.h"

// The rows of a query for the pick list, read from the database as the list
// shows them: a page at a time, never the whole table. A search keeps the
// rows holding its text in any column (without regard to case or accents);
// the database skips the others, so only the rows shown are read. Ordering by
// a column asks the database for the rows in that order. Where the database
// finds a search's rows ahead of the query (the article master, by its index
// or a read on threads), that work runs beside the window's thread, and the
// rows found so far stay shown until the search's own are read.
namespace Visor {

class HiloBusqueda;

class ModeloConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows are read this many at a time.
    static constexpr int kPagina = 200;

    // Runs the query; raises AppError when it fails (nothing is shown then).
    // Without `cuenta` the rows are not counted (a whole large table would
    // be walked for it) and Total gives -1.
    ModeloConsulta(Db::ConexionBD& conexion, QString sql, QObject* parent = nullptr, bool cuenta = true);
    ~ModeloConsulta() override;

    const QStringList& Columnas() const { return columnas_; }
    // The rows of the query, whatever the search (counted by the database);
    // -1 when they were not counted.
    long Total() const { return total_; }
    // The text of a row read so far.
    QString Texto(int fila, int columna) const;

    // Reads the query again keeping only the rows that hold the text, and
    // waits for them.
    void Busca(const QString& texto);
    // The same without waiting: the rows shown stay until the search's own
    // are read (Buscada); a newer search stops this one, whose rows are then
    // never shown.
    void Pide(const QString& texto);
    // Whether a search asked for is still being worked out.
    bool Buscando() const { return buscando_; }
    // Waits for the search asked for, and shows its rows.
    void Espera();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order) override;

signals:
    void FilasLeidas();
    // The rows of the last search asked for are shown.
    void Buscada();

private:
    void buscaTabla();
    // Runs the query; `candidatas` is the narrowing the search's work found
    // (null: worked out here).
    void abre(const Db::BusquedaResuelta* candidatas = nullptr);
    void muestra(const QString& buscada, const Db::BusquedaResuelta* candidatas);
    void llega();
    QString condicion(const QString& buscada) const;
    QString completa(const QString& base, const QString& donde) const;
    static QString separador();
    void lee(int cuantas);
    QVector<QStringList> siguientes(int cuantas);
    void reabre(const Db::BusquedaResuelta* candidatas, bool siempre);

    Db::ConexionBD& conexion_;
    QString sql_;
    QStringList columnas_;
    QVector<QStringList> filas_;
    Db::RecordsetPtr rs_;
    QString busqueda_;         // folded
    bool buscaEnBase_ = true;  // false once the engine could not run the search
    int orden_ = -1;           // the column the rows are ordered by; -1: as the query gives them
    Qt::SortOrder sentido_ = Qt::AscendingOrder;
    long total_ = 0;
    QString tabla_;             // the one table the query reads plainly; empty for any other query
    qsizetype desdeTabla_ = 0;  // where its name stands in the query
    std::unique_ptr<HiloBusqueda> hilo_;  // where the searches' work runs, once one needs it
    quint64 numero_ = 0;                  // the last search asked for
    bool buscando_ = false;
    QString pedida_;  // its text, folded
    QString marca_;   // the database's changes when it was asked for (ConexionBD::MarcaCambios)
};

// A text without case or accents, so "deposito" finds "Depósito".
QString Plegado(const QString& texto);

}  // namespace Visor
