-- A suite user's password (stored encoded) and the program the user belongs
-- to: a technician's user confirms the articles the technician receives.
ALTER TABLE TA_Usuarios ADD COLUMN PASSWORD varchar(100) COLLATE CI;
ALTER TABLE TA_Usuarios ADD COLUMN Sistema varchar(20) COLLATE CI;
