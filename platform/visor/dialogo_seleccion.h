#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class QLineEdit;
class QLabel;
class QModelIndex;
class QTableView;

namespace Db {
class ConexionBD;
}  // namespace Db

// The pick list shared by the look-up definitions component and the database
// class: a modal list of a query's rows with a search box. The rows are read
// from the database as the list shows them. Typing keeps the rows holding the
// text in any column (without regard to case or accents); Enter or a double
// click picks the current row, Esc cancels. A search of a large table runs
// beside the window, which meanwhile shows the rows it had and takes keys;
// moves typed meanwhile apply to the search's rows, and Enter picks from
// them.
namespace Visor {

class ModeloConsulta;

class DialogoSeleccion : public QDialog {
    Q_OBJECT
public:
    // columnaClave: the column whose text a picked row gives. The dialog
    // takes the model as its own.
    DialogoSeleccion(const QString& titulo, ModeloConsulta* modelo, int columnaClave, QWidget* parent = nullptr);

    // The key of the picked row; empty until a row is picked.
    const QString& Seleccion() const { return seleccion_; }

    // Rows shown under the current search.
    int FilasVisibles() const;
    // The text of a shown row's column.
    QString Texto(int filaVisible, int columna) const;

    // Picks the shown row and closes the list (does nothing for a row not shown).
    void EligeFila(int filaVisible);

    // Whether the rows of the text typed are still being searched for.
    bool Buscando() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Filtra(const QString& texto);
    void Buscada();
    void Cuenta();
    void EligeActual();
    void MueveActual(int paso);
    void EligeIndice(const QModelIndex& indice);

    ModeloConsulta* modelo_;
    int columnaClave_;
    QString seleccion_;
    QLineEdit* txtBuscar_;
    QLabel* lblCuenta_;
    QTableView* lstRegistros_;
    int movimiento_ = 0;  // moves typed while a search ran, for its rows
};

// Shows the rows of the statement, run on the connection, in the pick list
// and returns the text of the key column (found by name, without regard to
// case) of the picked row; "" when the user cancels. A failing statement or a
// key column the rows lack raises an AppError before anything is shown.
QString EligeRegistro(Db::ConexionBD& conexion, const QString& sql, const QString& titulo, const QString& campoClave);

}  // namespace Visor
