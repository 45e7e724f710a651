#pragma once

#include <QString>
#include <exception>
#include <string>

// The one error type of the system: a number (the platform's error numbers
// where behaviour depends on them), a description and the source that raised
// it. Every failure that a handler may report travels as one of these.
class AppError : public std::exception {
public:
    // Error numbers that callers test.
    static constexpr long InvalidArgument = 5;
    static constexpr long Overflow = 6;
    static constexpr long TypeMismatch = 13;
    static constexpr long FileNotFound = 53;
    static constexpr long PermissionDenied = 70;
    static constexpr long PathNotFound = 76;
    static constexpr long ObjectRequired = 424;
    static constexpr long NoCurrentRecord = 3021;
    static constexpr long ItemNotFound = 3265;
    static constexpr long InternalError = 51;
    static constexpr long SubscriptOutOfRange = 381;

    // The text of an index outside a list or a grid (errors 9 and 381).
    static QString textoSubindice() { return QStringLiteral("Subíndice fuera del intervalo"); }

    AppError(long number, QString description, QString source = QStringLiteral("Fermiat"));

    long number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }

    const char* what() const noexcept override { return what_.c_str(); }

    // The error that any other exception stands for, so handlers see one type.
    static AppError from(const std::exception& e);

private:
    long number_;
    QString description_;
    QString source_;
    std::string what_;
};

// The error log: where the text of a failure that the user is shown in other
// words is kept (the database engine's own text of an error told in
// Spanish), for whoever looks into it later. The program's application
// installs the writer; without one nothing is kept. Never fails.
namespace RegistroErrores {
using Escritor = void (*)(const QString& rutina, const QString& texto);
void instala(Escritor escritor);
void anota(const QString& rutina, const QString& texto);
}  // namespace RegistroErrores
