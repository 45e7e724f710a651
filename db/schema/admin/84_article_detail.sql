-- Administration database: the additional data of an account of the chart;
-- for a supplier's account, whether the supplier is shared by the suite's
-- companies.
CREATE TABLE ma_cuentasAdic (
    codigo varchar(30) COLLATE CI NOT NULL PRIMARY KEY,
    ProveedorCompartido bit NOT NULL DEFAULT 0
);
