/*
 * Lays out four line edits, the first three filled from the constructor's arguments, above an
 * accept and a cancel button. The buttons only end the dialog with a result; the texts stay in the
 * edits, and the getters read them from there, so they must be called while the dialog still
 * exists. Focus starts on the user when none was given, otherwise on the password.
 */
#include "platform/db/login_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Db {

LoginDialog::LoginDialog(const QString& servidor, const QString& baseDatos, const QString& usuario, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("Conexión a la base de datos"));
    // The dialog is the parent of each edit and deletes it; the object name lets findChild reach
    // it.
    auto make = [this](const QString& name, const QString& text) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        return edit;
    };
    txtServidor_ = make(QStringLiteral("txtServidor"), servidor);
    txtBaseDatos_ = make(QStringLiteral("txtBaseDatos"), baseDatos);
    txtUsuario_ = make(QStringLiteral("txtUsuario"), usuario);
    txtClave_ = make(QStringLiteral("txtClave"), QString());
    txtClave_->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Servidor"), txtServidor_);
    form->addRow(QStringLiteral("Base de datos"), txtBaseDatos_);
    form->addRow(QStringLiteral("Usuario"), txtUsuario_);
    form->addRow(QStringLiteral("Clave"), txtClave_);

    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    aceptar->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // Neither button looks at the fields: accepting with an empty server closes the dialog all the
    // same.
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(aceptar);
    buttons->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    (usuario.isEmpty() ? txtUsuario_ : txtClave_)->setFocus();
}

QString LoginDialog::servidor() const { return txtServidor_->text().trimmed(); }
QString LoginDialog::baseDatos() const { return txtBaseDatos_->text().trimmed(); }
QString LoginDialog::usuario() const { return txtUsuario_->text().trimmed(); }
// Returned as typed, since a space at either end may belong to the password.
QString LoginDialog::clave() const { return txtClave_->text(); }

}  // namespace Db
