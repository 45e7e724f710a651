#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A search of the article master that the text index cannot answer (the
// index still being built, a text shorter than three characters or common
// to many articles) reads every row: at a million articles one thread takes
// several tenths of a second for it. This read splits the table into
// stretches of row numbers, compared on a thread per processor, each with a
// read-only connection of its own to the same file, and gives the rows
// found so that the list's query reads only those. The first of those
// connections also asks the index, so that none of a search's work is left
// to the connection of the window that asked for it.
namespace Db::BusquedaTexto {

class LecturaParalela {
public:
    // A smaller table is read whole on one thread in a few tens of
    // milliseconds: not worth a connection for each thread.
    static constexpr qint64 kFilasMinimas = 50000;
    // The rows a stretch looks for at most: more than the list shows at first.
    static constexpr int kPorTramo = 250;

    // What a read found.
    struct Halladas {
        // The row numbers, in order, of the rows that show the text.
        QVector<qint64> filas;
        // Every row up to this row number was compared: those beyond were
        // not (written after the read began, or past the first stretch that
        // found as many rows as it was asked for, whose last row this is).
        qint64 comparadasHasta = 0;
    };

    explicit LecturaParalela(QString archivo);
    ~LecturaParalela();
    LecturaParalela(const LecturaParalela&) = delete;
    LecturaParalela& operator=(const LecturaParalela&) = delete;

    // The rows of `tabla` (a table of the file, of at least kFilasMinimas
    // rows) whose `columnas` show `plegado` (a text without case or
    // accents) as the pick list shows them, with `separador` as the decimal
    // separator: every one up to `comparadasHasta`, or, once a stretch finds
    // `porTramo` of them, those of the stretches before it and its first
    // `porTramo`. False when it cannot be read so (a smaller table, one
    // processor, a failure, `cancelada` set meanwhile), and the caller
    // compares every row itself.
    bool lee(const QString& tabla, const QStringList& columnas, const QString& plegado, const QString& separador,
             int porTramo, Halladas* halladas, const std::atomic<bool>* cancelada = nullptr);

    // The index's condition for the search, asked on the first connection:
    // with `filas` the candidates' rows as the file stands now (the index's
    // matches read there, their articles looked up on the threads when they
    // are many: BusquedaTexto::condicionDeFilas), otherwise the index's own
    // question (BusquedaTexto::condicion); empty where the index cannot
    // answer or `cancelada` was set meanwhile.
    QString condicionIndice(const QStringList& columnas, const QString& plegado, bool enOrdenDeFilas, bool filas,
                            const std::atomic<bool>* cancelada = nullptr);

    // What was found as a condition on the rows of `tabla`, as it stands in
    // the FROM of the list's query: the rows found and those not compared.
    // With `enOrdenDeFilas` (the query reads the table straight through, in
    // the order its rows are stored) the engine goes straight to those rows;
    // otherwise it reads the rows as the query would and checks each.
    static QString condicion(const QString& tabla, const Halladas& halladas, bool enOrdenDeFilas);

    // Called first on a thread that reads for a search beside the window:
    // the thread gives way to the window's whenever both want a processor,
    // so that the window repaints and takes keys while a search reads on
    // every processor.
    static void cedeAlaVentana();

private:
    bool abre(int cuantas);
    // condicionIndice's candidates' rows, inside the first connection's read
    // transaction.
    QString condicionDeCandidatas(const QStringList& columnas, const QString& plegado, bool enOrdenDeFilas,
                                  const std::atomic<bool>* cancelada);
    // Runs `trabajo` on up to `hilos` threads at once, numbered from 0 (0 is
    // the caller's own), and waits for those that began it: `trabajo(0)`
    // must leave nothing to do for a thread that would begin after it.
    void enHilos(int hilos, const std::function<void(int)>& trabajo);
    void espera(int numero);

    const QString archivo_;
    std::mutex mutex_;  // one read at a time on the connections
    std::vector<sqlite3*> conexiones_;
    // Each connection's statement for a stretch, kept between reads, and
    // the text it was prepared from.
    std::vector<sqlite3_stmt*> tramos_;
    QByteArray sqlTramos_;
    // The file's version (as the first connection last saw it) in which too
    // many articles were noted for the index to be asked; -1 for none.
    qint64 muchosNotadosEn_ = -1;

    // The threads that read beside the caller's, started with the first
    // read and kept for the next ones: a thread started for each read costs
    // the system a stack mapped, faulted in and unmapped again, and on a
    // machine of several processors each unmapping stops them all a moment.
    std::vector<std::thread> hilos_;
    std::mutex mutexHilos_;
    std::condition_variable cambio_;
    const std::function<void(int)>* trabajo_ = nullptr;  // the read under way (guarded by mutexHilos_)
    int hilosVuelta_ = 0;                                // the threads the read under way asked for (guarded by mutexHilos_)
    int enCurso_ = 0;                                    // the threads still at it (guarded by mutexHilos_)
    int empezados_ = 0;                                  // the threads that took the read under way (guarded by mutexHilos_)
    quint64 vuelta_ = 0;                                 // counts the reads (guarded by mutexHilos_)
    bool parar_ = false;
};

}  // namespace Db::BusquedaTexto
