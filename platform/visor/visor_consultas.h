#pragma once

#include <QString>
#include <QStringList>

namespace Db {
class ConexionBD;
}

namespace Visor {

// The pick-list component: shows the rows of a table or query as a modal
// list (DialogoSeleccion) and keeps the key of the row the user picked. The
// start-up sets it up once; the look-ups set the key column, show the list
// and read the selection right after.
//
// A definition of the definitions file whose view names the table shown gives
// the list its title and columns, when its names are plain identifiers; any
// other definition is passed over, so the file can change what a list shows
// but never what a statement does beyond selecting columns of that view.
class VisorConsultas {
public:
    // Set-up written by the start-up.
    QString CadenaConexion() const { return cadenaConexion_; }
    void setCadenaConexion(const QString& cadena) { cadenaConexion_ = cadena; }
    // An inactive component shows nothing and selects nothing.
    bool Activo() const { return activo_; }
    void setActivo(bool activo) { activo_ = activo; }
    // The path of the definitions file ("" for none).
    QString ArchivoConsultas() const { return archivoConsultas_; }
    void setArchivoConsultas(const QString& ruta) { archivoConsultas_ = ruta; }
    // The connection the lists' statements run on.
    Db::ConexionBD* Conexion() const { return conexion_; }
    void setConexion(Db::ConexionBD* conexion) { conexion_ = conexion; }

    // The column whose value a picked row gives.
    QString CampoClave() const { return campoClave_; }
    void setCampoClave(const QString& campo) { campoClave_ = campo; }

    // Shows the list and returns when the user has picked a row or cancelled.
    //   origen: a table or view name, or a whole SELECT text;
    //   filtro: a clause appended to the definition's statement (" WHERE ...");
    //   sentencia: the SELECT text to run when no definition serves ("" to
    //     run origen, or "select * from" the table and the filter).
    //   texto8: the list's title; "" for the definition's title, or else
    //     the name of the table shown.
    // coleccion, texto3, texto4 and numero are accepted for the callers'
    // argument order and not used: callers pass none, "" and 0.
    // A failing statement, a missing connection or a key column the rows lack
    // raises an AppError, and the selection stays empty.
    void Muestra(const QString& origen, const QStringList* coleccion, const QString& texto3, const QString& texto4,
                 const QString& filtro, const QString& sentencia, int numero, const QString& texto8);

    // The key of the row picked in the last list; "" when it was cancelled.
    QString Seleccion() const { return seleccion_; }
    // The statement and the title of the last list shown.
    QString Sentencia() const { return sentencia_; }
    QString Titulo() const { return titulo_; }

private:
    QString cadenaConexion_;
    bool activo_ = true;
    QString archivoConsultas_;
    Db::ConexionBD* conexion_ = nullptr;
    QString campoClave_;
    QString seleccion_;
    QString sentencia_;
    QString titulo_;
};

}  // namespace Visor
