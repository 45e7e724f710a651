#pragma once

// A disk that fails on demand, under every database file the engine opens
// in this process while it lives: it stands in as the engine's default file
// layer and hands every call on to the real one, except the failures it is
// told to give. Files opened before it was made keep the real layer: make it
// before the connection opens.
class DiscoQueFalla {
public:
    DiscoQueFalla();
    ~DiscoQueFalla();
    DiscoQueFalla(const DiscoQueFalla&) = delete;
    DiscoQueFalla& operator=(const DiscoQueFalla&) = delete;

    // The next `veces` syncs of a write-ahead log (the last write of every
    // commit) fail as a disk that cannot flush; what was written stays in
    // the file.
    void FallaSincronizacionDelDiario(int veces = 1);
    // From the next failed sync on, opening a database file fails too, until
    // this is called with false.
    void NiegaAperturasTrasLaFalla(bool niega = true);
    // The syncs failed so far.
    int Fallas() const;
};
