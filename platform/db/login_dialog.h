#pragma once

#include <QDialog>

class QLineEdit;

namespace Db {

// The login the database class asks for when it is told to: server,
// database, user and password.
class LoginDialog final : public QDialog {
    Q_OBJECT
public:
    LoginDialog(const QString& servidor, const QString& baseDatos, const QString& usuario, QWidget* parent = nullptr);

    QString servidor() const;
    QString baseDatos() const;
    QString usuario() const;
    QString clave() const;

private:
    QLineEdit* txtServidor_;
    QLineEdit* txtBaseDatos_;
    QLineEdit* txtUsuario_;
    QLineEdit* txtClave_;
};

}  // namespace Db
