/*
 * Changes environment variables for as long as an object lives: both setters record the earlier
 * value first, and the destructor restores it.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <map>
#include <optional>
#include <string>

// Sets and unsets environment variables for one test and puts them back.
class EntornoDePrueba {
public:
    ~EntornoDePrueba() {
        for (const auto& [nombre, valor] : anteriores_) {
            if (valor)
                qputenv(nombre.c_str(), *valor);
            else
                qunsetenv(nombre.c_str());
        }
    }
    void fija(const char* nombre, const QByteArray& valor) {
        recuerda(nombre);
        qputenv(nombre, valor);
    }
    void quita(const char* nombre) {
        recuerda(nombre);
        qunsetenv(nombre);
    }

private:
    // Only the first call for a name records it, so after fija runs twice the destructor still
    // restores the value from before both.
    void recuerda(const char* nombre) {
        if (anteriores_.count(nombre)) return;
        anteriores_[nombre] =
            qEnvironmentVariableIsSet(nombre) ? std::optional<QByteArray>(qgetenv(nombre)) : std::nullopt;
    }
    // An empty optional marks a variable that was not set, as distinct from one set to empty text.
    std::map<std::string, std::optional<QByteArray>> anteriores_;
};
