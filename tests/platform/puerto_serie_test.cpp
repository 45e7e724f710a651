/*
 * Drives a serial port against a pseudo-terminal, whose other end shows which line settings were
 * made and which bytes came out. The fixture hands each of its tests a port already open on such a
 * terminal; the failure cases build closed ports of their own. Errors are compared by number, with
 * 0 standing for no error.
 */
#include "platform/serial/puerto_serie.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <QFile>
#include <functional>

#include "platform/error.h"
#include "support/pseudo_terminal.h"
#include "support/temp_folder.h"

namespace {

// Only AppError is turned into a number; any other exception passes through and fails the test.
long numeroDeError(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}

// A port opened on a pseudo-terminal.
class PuertoEnLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        puerto.setDispositivo(pty.device());
        puerto.setPortOpen(true);
        ASSERT_TRUE(puerto.PortOpen());
    }
    // Declared before the port, so it is destroyed after it and the terminal outlasts the port
    // that has it open.
    PseudoTerminal pty;
    PuertoSerie puerto;
};

}  // namespace

TEST_F(PuertoEnLinea, SendsEveryByteAsGivenAt9600Baud8N1) {
    termios t{};
    // Settings belong to the terminal and not to a descriptor, so those the port made can be read
    // through the slave's own one.
    ASSERT_EQ(::tcgetattr(pty.slave(), &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B9600));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    EXPECT_NE(t.c_cflag & CLOCAL, tcflag_t(0));
    // With output processing on, the terminal could send a line feed as carriage return and line
    // feed.
    EXPECT_EQ(t.c_oflag & OPOST, tcflag_t(0));
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(0));

    // Line feeds stay line feeds, and NUL and high bytes pass untouched.
    const char bytes[] =
        "\x1b!\x20\r\x1b"
        "a\x01"
        "Caf\xe9\n\x1dV\x00\n";
    // The length comes from sizeof less the closing NUL; strlen would stop at the NUL inside the
    // data.
    const QByteArray datos(bytes, sizeof bytes - 1);
    puerto.Output(datos);
    puerto.Output(QByteArray(2000, 'x'));
    // Closed before anything is read: what was written must still reach the other end.
    puerto.setPortOpen(false);
    EXPECT_FALSE(puerto.PortOpen());
    EXPECT_EQ(pty.read(), datos + QByteArray(2000, 'x'));
}

TEST(PuertoSerieTest, FailuresRaiseAndLeaveThePortClosed) {
    TempFolder carpeta;
    QFile comun(carpeta.file("no-es-un-puerto"));
    ASSERT_TRUE(comun.open(QIODevice::WriteOnly));
    comun.close();
    struct Caso {
        const char* nombre;
        QString dispositivo;
    };
    const Caso casos[] = {
        {"no device", QString()},
        {"a missing device", carpeta.file("ttyNADA")},
        {"a plain file", carpeta.file("no-es-un-puerto")},
    };
    for (const Caso& c : casos) {
        PuertoSerie puerto;
        puerto.setDispositivo(c.dispositivo);
        EXPECT_EQ(numeroDeError([&] { puerto.setPortOpen(true); }), PuertoSerie::DispositivoNoDisponible) << c.nombre;
        EXPECT_FALSE(puerto.PortOpen()) << c.nombre;
        EXPECT_EQ(numeroDeError([&] { puerto.Output("x"); }), PuertoSerie::ErrorEntradaSalida) << c.nombre;
    }
    // The plain file can be opened but is no terminal; neither the failed opening nor the refused
    // write put a byte in it.
    EXPECT_EQ(QFile(carpeta.file("no-es-un-puerto")).size(), 0);
}

TEST_F(PuertoEnLinea, AWriteToAHungUpLineRaises) {
    pty.closeMaster();
    EXPECT_EQ(numeroDeError([&] { puerto.Output("ticket\n"); }), PuertoSerie::ErrorEntradaSalida);
    // Closing a line already hung up may raise or not, so the number is dropped and only the
    // closed state counts.
    numeroDeError([&] { puerto.setPortOpen(false); });
    EXPECT_FALSE(puerto.PortOpen());
}
