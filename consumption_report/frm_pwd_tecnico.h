#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The technician's confirmation of a consumption report: the technicians
// that have a user of this system, the report's technician chosen, the
// chosen one's code, name and photo, and the password of that technician's
// user. The opener sets CodigoTecnico, runs Form_Load, shows the dialog
// modally and reads LoginSucceeded, CodigoTecnico and NombreTecnico back.
// Every confirmation builds a dialog of its own.
//
// The list keeps each technician's code beside the name, so technicians of
// one name are told apart. Passwords are never listed or kept: "Aceptar"
// reads the stored password of the technician shown, by code, compares it
// and lets it go.
class frmPWDTecnico : public QDialog {
public:
    explicit frmPWDTecnico(QWidget* parent = nullptr);
    ~frmPWDTecnico() override;

    // ---- The calling contract ---------------------------------------------
    // In: the report's technician code as its box holds it. Out: the code of
    // the technician last shown, blanks trimmed; unchanged when none was.
    QString CodigoTecnico;
    // Out: the name of the technician last shown; empty when none was.
    QString NombreTecnico;
    // Emptied by the load and not used otherwise.
    QString CodigoTecnicoUsuario;
    // True only after the password of the technician shown was given and
    // accepted.
    bool LoginSucceeded = false;

    // ---- Controls -----------------------------------------------------------
    QLabel* lblUser = nullptr;
    QListWidget* LstUser = nullptr;
    QLabel* Picture1 = nullptr;
    QLabel* lblLabels1 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // ---- Events ---------------------------------------------------------------
    // Lists the technicians and shows the one CodigoTecnico names. A failing
    // step is passed over: a list that cannot be read stays empty.
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void LstUser_Click();
    void LstUser_KeyDown(int& KeyCode, int Shift);
    void LstUser_KeyUp(int& KeyCode, int Shift);
    // Shows the technician of the list's current entry.
    void MuestraTecnicoSeleccionado();

    // The technician shown: its code as stored, with its blanks; empty when
    // none is shown.
    const QString& TecnicoMostrado() const { return mostrado_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Tecnico {
        QString codigo;  // as stored, blanks kept
        QString nombre;
    };
    // The stored password of a technician's user, decoded and trimmed.
    QString claveGuardada(const QString& codigo) const;
    // Shows the photo of a technician; an empty photo when there is none or
    // it cannot be read.
    void muestraFoto(const QString& codigo);

    QVector<Tecnico> tecnicos_;  // in list order
    QString mostrado_;
};
