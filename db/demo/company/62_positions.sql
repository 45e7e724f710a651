-- Demo positions of the central depot and the balances of the LED lamp in
-- them: two lots over three positions and some stock not yet placed.

INSERT INTO ma_posiciones (iddeposito, idposicion, descripcion, ordeningreso) VALUES
    ('   1', 'A-01-01', 'Estantería A, nivel 1, módulo 1', 1),
    ('   1', 'A-01-02', 'Estantería A, nivel 1, módulo 2', 2),
    ('   1', 'B-02-01', 'Estantería B, nivel 2, módulo 1', 3);

INSERT INTO AC_SALDOSLAYOUT (iddeposito, idarticulo, idposicion, nrolote, idunidadbase, saldo) VALUES
    ('   1', 'LAMP-LED-9W', 'A-01-01', 'L2024-01', 'UN', 24),
    ('   1', 'LAMP-LED-9W', 'A-01-02', 'L2024-01', 'UN', 12),
    ('   1', 'LAMP-LED-9W', 'B-02-01', 'L2024-02', 'UN', 36),
    ('   1', 'LAMP-LED-9W', NULL, NULL, 'UN', 6);
