-- Administration database: the branch and letter a user numbers work orders
-- and invoices with by default ("0000" or blank: none).
ALTER TABLE TA_Usuarios ADD COLUMN sucot varchar(4) COLLATE CI;
ALTER TABLE TA_Usuarios ADD COLUMN letot varchar(1) COLLATE CI;
