#pragma once

#include <QByteArray>
#include <QString>

// A serial port of the workstation, as the receipt printers hang on it: the
// line runs at 9600 baud, 8 data bits, no parity and one stop bit, with no
// flow control and the modem lines ignored, and every byte goes out as it is
// given (no line-end translation). One object stands for one port; it is
// opened, written and closed by its user, and closes itself when destroyed.
// Failures raise an AppError whose description names the device.
class PuertoSerie {
public:
    // Error numbers: the device could not be opened or set up, and a write or
    // the final drain failed.
    static constexpr long DispositivoNoDisponible = 68;
    static constexpr long ErrorEntradaSalida = 57;

    PuertoSerie() = default;
    ~PuertoSerie();
    PuertoSerie(const PuertoSerie&) = delete;
    PuertoSerie& operator=(const PuertoSerie&) = delete;

    // The device the port opens (a path such as /dev/ttyS0).
    QString Dispositivo() const { return dispositivo_; }
    void setDispositivo(const QString& ruta) { dispositivo_ = ruta; }

    bool PortOpen() const { return fd_ >= 0; }
    // true opens the device and sets up its line; false waits until every byte
    // written has left the port (so closing never cuts the output short) and
    // closes it. Opening an open port, or closing a closed one, does nothing.
    // A failed drain still closes the port, then raises.
    void setPortOpen(bool abierto);

    // Writes all the bytes; raises when the port is closed or a write fails.
    void Output(const QByteArray& datos);

    // The last communication event; this port reports none (0).
    int CommEvent() const { return 0; }

private:
    void abre();
    void cierra();

    QString dispositivo_;
    int fd_ = -1;
};
