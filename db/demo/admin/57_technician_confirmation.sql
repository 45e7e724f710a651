-- Demo users of the technicians, with their passwords encoded: DEMO "1234",
-- MGOMEZ "maria", JPEREZ2 "juan".
UPDATE TA_Usuarios SET PASSWORD = '96F4D630', Sistema = 'zm714qk' WHERE Nombre = 'DEMO';
INSERT INTO TA_Usuarios (Nombre, UNegocio, verproforma, PASSWORD, Sistema) VALUES
    ('MGOMEZ', '   1', 0, 'CAA7976D42', 'zm714qk'),
    ('JPEREZ2', '   1', 0, 'CDB3846A', 'zm714qk');
