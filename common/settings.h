#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// Reading and writing the rows of the settings table TA_CONFIGURACION, one
// row per key, in the main database and in the statistics database. No cache:
// every read of Cfg is one query; a caller reading many keys at once (the
// start-up) reads the whole table once through LeeConfiguracion, and one
// that reads them over a while (a save) through ConfiguracionDeUnaVez.
namespace ModGlobal {

// The VALOR of the key in the main database, and its ValorAux through the
// second argument. A key with no row reads " " (one blank) and empties
// ValorAux; a Null value reads "". With the main connection closed the result
// is "" and ValorAux is left as it was. "THEME" (as passed) reads "1" when its
// value is blank.
QString Cfg(const QString& Clave, QString& ValorAux);
QString Cfg(const QString& Clave);

// Every row of the main database's settings table, read in one query, keyed
// as the table compares keys. False, with nothing read, when the connection
// is closed or the table cannot be read: the caller then reads key by key
// through Cfg, which reports what fails.
using ConfiguracionLeida = QHash<QString, QString>;
bool LeeConfiguracion(ConfiguracionLeida& valores);
// The VALOR of a key among those rows, as Cfg would read it.
QString CfgLeida(const ConfiguracionLeida& valores, const QString& Clave);

// The settings read once for as long as one of these lives (a save): the
// first Cfg meanwhile reads the whole table in one query, and every Cfg
// answers from those rows as it would have read each key. A setting written
// meanwhile (GrabaDfg) has the table read again at the next Cfg. Where the
// table cannot be read whole, Cfg reads key by key as without one. They
// nest: the outermost holds the rows.
class ConfiguracionDeUnaVez {
public:
    ConfiguracionDeUnaVez();
    ~ConfiguracionDeUnaVez();
    ConfiguracionDeUnaVez(const ConfiguracionDeUnaVez&) = delete;
    ConfiguracionDeUnaVez& operator=(const ConfiguracionDeUnaVez&) = delete;
};

// The same on the statistics connection (which it does not test first).
QString CfgQV(const QString& Clave, QString& ValorAux);
QString CfgQV(const QString& Clave);

// Creates or replaces the row of the key in the main database: the key is
// stored trimmed and in upper case, the value trimmed only with Recorta, and
// ValorAux (trimmed) only when it is not empty. Failures are silent.
void GrabaDfg(const QString& Clave, const QVariant& Valor, const QString& ValorAux, bool PoliticaNegocio,
              const QString& Grupo, bool Recorta);

// The same on the statistics connection.
void GrabaCfgQV(const QString& Clave, const QVariant& Valor, const QString& ValorAux, bool PoliticaNegocio,
                const QString& Grupo, bool Recorta);

}  // namespace ModGlobal
