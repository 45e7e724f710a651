#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>

// A pseudo-terminal standing in for a serial line: the program opens the
// device at device(), and the test reads what reached the other end. The test
// keeps the device open too, so the line stays up when the program closes it.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        if (const char* name = ::ptsname(master_)) device_ = QString::fromLocal8Bit(name);
        slave_ = ::open(device_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() {
        if (slave_ >= 0) ::close(slave_);
        closeMaster();
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return master_ >= 0 && slave_ >= 0; }
    QString device() const { return device_; }
    // The device end the test holds (for its line settings).
    int slave() const { return slave_; }

    // Every byte that reached the far end so far: reads until nothing more
    // arrives for a moment (the terminal layer hands bytes over asynchronously).
    QByteArray read() {
        QByteArray all;
        char buf[4096];
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) break;
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            all.append(buf, n);
        }
        return all;
    }

    // Hangs up the far end: writes to the device then fail.
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString device_;
};
