-- Company database: printer settings per voucher type, letter and
-- workstation. Every text column compares as the server does (COLLATE CI).

-- USUARIO is the workstation key (computer name, "|", Windows user), NULL on
-- the row that holds for every workstation. impresora is the printer's name,
-- "|" and its port; CantLineas the item lines of a printed page (0: no
-- limit); DestinoDefault the word naming where the print goes by default.
-- Where several rows apply, the lowest ID comes first.
CREATE TABLE TA_CONFIG_IMP_CPTE (
    ID integer PRIMARY KEY AUTOINCREMENT,
    TC varchar(4) COLLATE CI NOT NULL,
    LETRA varchar(1) COLLATE CI NOT NULL,
    USUARIO varchar(255) COLLATE CI,
    impresora varchar(255) COLLATE CI,
    CantCopias int,
    CantLineas int,
    DestinoDefault varchar(50) COLLATE CI
);

CREATE INDEX IX_TA_CONFIG_IMP_CPTE_TC ON TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO);
