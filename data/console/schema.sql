-- The console's database ExamDetails.mdb. Exam numbers compare without regard
-- to case, as the stored numbers were always matched.
CREATE TABLE ExamInfo (
  SrNo INTEGER,
  ExamNum TEXT,
  ExamTitle TEXT,
  Installer TEXT,
  Uninstaller TEXT,
  Home TEXT
);

CREATE TABLE FolderInfo (
  ExamNumber TEXT COLLATE NOCASE,
  FolderName TEXT,
  ExeName TEXT
);

CREATE TABLE AvailExams (
  SrNo INTEGER,
  ExamNum TEXT COLLATE NOCASE,
  ExamName TEXT,
  Link TEXT,
  Installed TEXT,
  -- SHA-256 of the setup program (64 hex digits), or empty.
  Sha256 TEXT
);
