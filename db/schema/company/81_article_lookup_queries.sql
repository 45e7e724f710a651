-- Company database: the sale and purchase conditions. The article lookup's
-- price context takes one by its code: its surcharge (a percentage) applies
-- to the prices shown. HABILITADOPARA tells what a condition serves: 'V'
-- sales, 'C' purchases, Null both.
CREATE TABLE V_TA_Cpra_Vta (
    IDCOND_CPRA_VTA varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) COLLATE CI,
    porcrecargo money,
    HABILITADOPARA varchar(1) COLLATE CI
);
