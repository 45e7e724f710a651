#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class BaseCruda;

// The walker's own reading of the company's tables, made once a day from the
// file with plain SQL: the articles as the master spells them, their units'
// equivalences, the kits' formulas, the stock reasons' accounts, the work
// orders' supply lines and the saved selections. The oracle builds what a
// save must store from this and from what the walker typed, never from the
// program's grid or routines.
namespace Jornada {

struct Articulo {
    QString codigo;  // as stored in the master (a whole number right-aligned in 25)
    QString descripcion;
    QString unidad;
    double costo = 0;
    QString cuenta;  // the inventory account of its category
    bool lote = false;
    bool serie = false;
    bool kit = false;
};

struct Componente {
    QString articulo;  // the master's code, upper case and trimmed
    double cantidad = 0;
};

struct LineaOrden {
    qint64 id = 0;
    QString articulo;  // upper case and trimmed
    QString unidad;
    double cantidad = 0;
};

struct LineaSeleccion {
    QString articulo;  // upper case and trimmed
    double cantidad = 0;
    QString unidad;
};

class Maestro {
public:
    void lee(BaseCruda& base);
    // The saved selections as the file holds them now.
    void leeSelecciones(BaseCruda& base);

    // The article a typed code names (upper case and blanks do not matter,
    // as the database compares them), or nullptr.
    const Articulo* articulo(const QString& codigo) const;
    static QString clave(const QString& codigo) { return codigo.trimmed().toUpper(); }
    // How many units of the article's own one unit `unidad` holds (0: none).
    double equivalencia(const QString& articulo, const QString& unidad) const;
    QList<Componente> formula(const QString& kit) const { return formulas_.value(clave(kit)); }
    QString cuentaMotivo(const QString& motivo) const { return motivos_.value(motivo.trimmed()); }
    bool existeMotivo(const QString& motivo) const { return motivos_.contains(motivo.trimmed()); }
    bool existeDeposito(const QString& d) const { return depositos_.contains(d.trimmed()); }
    bool existeTecnico(const QString& t) const { return tecnicos_.contains(t.trimmed()); }
    QString descripcionTecnico(const QString& t) const { return tecnicos_.value(t.trimmed()); }
    // A work order's list key ("OT  000100000102X 0") and its supply lines.
    QList<LineaOrden> lineasOrden(const QString& clave) const { return ordenes_.value(clave.trimmed().toUpper()); }
    QString depositoPorDefecto() const { return depositoDefecto_; }
    QString motivoPorDefecto() const { return motivoDefecto_; }
    // The saved selections by name folded (names compare without regard to
    // case), and each one's name as stored.
    QHash<QString, QList<LineaSeleccion>> selecciones;
    QHash<QString, QString> nombresSeleccion;

private:
    QHash<QString, Articulo> articulos_;
    QHash<QString, double> equivalencias_;  // ARTICULO|UNIDAD
    QHash<QString, QList<Componente>> formulas_;
    QHash<QString, QString> motivos_;
    QHash<QString, QString> tecnicos_;
    QStringList depositos_;
    QHash<QString, QList<LineaOrden>> ordenes_;
    QString depositoDefecto_, motivoDefecto_;
};

}  // namespace Jornada
