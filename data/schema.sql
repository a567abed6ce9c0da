-- The question database of the trainer (grivelta-Tesso.mdb, an SQLite file).
-- Column order matters: several readers take columns by position, and
-- TvwAnsSelected is written without a column list.
-- Flags hold 1/0 (HsIconCoord.AnsCor holds -1/0) and default to 0; texts
-- default to Null. Names that users type or pick compare without regard to
-- letter case; type codes compare exactly.
-- A text column's declared size is the most characters the trainer reads of
-- it (the program carries this file for that); a text column without one is
-- read up to 65,535 characters.

PRAGMA foreign_keys = OFF;

-- Content: the question bank ---------------------------------------------
-- The tables that hold a question's answers, flags or sub-question scores are
-- indexed on their question column: the saves, the grading and the reopening
-- of a saved result find a question's rows there, and a long test would
-- otherwise read the whole table for each question.

CREATE TABLE Categories (
  "Index"   INTEGER NOT NULL PRIMARY KEY,
  CatName   VARCHAR(100) COLLATE NOCASE
);

CREATE TABLE Questions (
  QId         INTEGER NOT NULL PRIMARY KEY,
  QName       TEXT,
  QType       VARCHAR(10),
  DiffLevel   VARCHAR(1),
  ExhibitPath VARCHAR(255),
  Expln       TEXT,
  CatInd      INTEGER
);

CREATE TABLE Answers (
  QId         INTEGER,
  "Index"     INTEGER,
  Answer      TEXT,
  CorrectAns  INTEGER DEFAULT 0
);
CREATE INDEX Answers_QId ON Answers (QId, "Index");

CREATE TABLE dragdroptype (
  QID            INTEGER,
  AnsSrNo        INTEGER,
  Answer         TEXT,
  AnsCtlVisible  INTEGER DEFAULT 0,
  dispcoranssrno INTEGER DEFAULT 0,
  AnsSel         INTEGER DEFAULT 0,
  AnsRnd         INTEGER DEFAULT 0
);
CREATE INDEX dragdroptype_QID ON dragdroptype (QID);

CREATE TABLE DragDropType1 (
  QID            INTEGER,
  AnsSrNo        INTEGER,
  Answer         TEXT,
  AnsCtlVisible  INTEGER DEFAULT 0,
  Dispcoranssrno INTEGER DEFAULT 0,
  AnsSel         INTEGER DEFAULT 0,
  AnsRnd         INTEGER DEFAULT 0
);
CREATE INDEX DragDropType1_QID ON DragDropType1 (QID);

CREATE TABLE DragNDrop (
  QId            INTEGER,
  "Index"        INTEGER,
  AnsSrNo        INTEGER,
  Question       TEXT,
  Answer         TEXT,
  AnsCor         INTEGER DEFAULT 0,
  Quesctlvisible INTEGER DEFAULT 0,
  Ansctlvisible  INTEGER DEFAULT 0,
  AnsSel         INTEGER DEFAULT 0,
  AnsRand        INTEGER DEFAULT 0
);
CREATE INDEX DragNDrop_QId ON DragNDrop (QId);

CREATE TABLE FillNBlankType1 (
  QID            INTEGER,
  AnsSrNo        INTEGER,
  Answer         TEXT,
  AnsCtlVisible  INTEGER DEFAULT 0,
  AnsSel         TEXT
);
CREATE INDEX FillNBlankType1_QID ON FillNBlankType1 (QID);

CREATE TABLE FillNBlankType2 (
  QID            INTEGER,
  AnsSrNo        INTEGER,
  Answer         TEXT,
  CtlVisible     INTEGER DEFAULT 0,
  AnsSel         TEXT
);
CREATE INDEX FillNBlankType2_QID ON FillNBlankType2 (QID);

CREATE TABLE Coordinates1 (
  Qid        INTEGER,
  Ctltype    VARCHAR(50),
  CtlTop     REAL,
  CtlLeft    REAL,
  CtlHeight  REAL,
  CtlWidth   REAL,
  CtlVisible INTEGER DEFAULT 0
);

CREATE TABLE coordinates (
  Qid        INTEGER,
  Ctltype    VARCHAR(50),
  CtlTop     REAL,
  CtlLeft    REAL,
  CtlHeight  REAL,
  CtlWidth   REAL,
  CtlVisible INTEGER DEFAULT 0
);

CREATE TABLE Type1ImagePath (
  QID           INTEGER,
  ImgPathType1  VARCHAR(255),
  QName         TEXT,
  conf_filepath VARCHAR(255)
);

CREATE TABLE ImgCoord (
  QID       INTEGER,
  CtlType   VARCHAR(50),
  CtlPath   VARCHAR(255),
  CtlLeft   REAL,
  CtlTop    REAL,
  CtlWidth  REAL,
  CtlHeight REAL
);

CREATE TABLE NodeQus (
  Qid          INTEGER,
  Nodeid       INTEGER,
  Parentnodeid INTEGER DEFAULT 0,
  NodeName     TEXT
);

CREATE TABLE NodeAns (
  Qid        INTEGER,
  AnsId      INTEGER,
  NodeAnswer TEXT,
  LinkNodeid INTEGER
);

CREATE TABLE Simlet_Mqus (
  Qid      INTEGER,
  QName    TEXT,
  Exp_Conf TEXT,
  Noofqus  INTEGER DEFAULT 0
);
CREATE INDEX Simlet_Mqus_Qid ON Simlet_Mqus (Qid);

CREATE TABLE Simlet_SubQus (
  Qid      INTEGER,
  SubQid   INTEGER,
  SubQname TEXT,
  SQtype   VARCHAR(5),
  Score    INTEGER DEFAULT 0
);
CREATE INDEX Simlet_SubQus_Qid ON Simlet_SubQus (Qid);

CREATE TABLE Simlet_Ans (
  Qid        INTEGER,
  SubQid     INTEGER,
  AnsId      INTEGER,
  Answer     TEXT,
  CorrectAns INTEGER DEFAULT 0,
  AnsSel     INTEGER DEFAULT 0
);
CREATE INDEX Simlet_Ans_Qid ON Simlet_Ans (Qid);

-- Read by position: Qid, ScenarioText, NoofQus, Exp_Path.
CREATE TABLE Testlet_ScmQus (
  Qid          INTEGER,
  ScenarioText TEXT,
  NoofQus      INTEGER DEFAULT 0,
  Exp_Path     VARCHAR(255)
);
CREATE INDEX Testlet_ScmQus_Qid ON Testlet_ScmQus (Qid);

-- Read by position: SubQid, SubQname, subqtype.
CREATE TABLE Testlet_ScsubQus (
  SubQid   INTEGER,
  SubQname TEXT,
  subqtype VARCHAR(5),
  Qid      INTEGER,
  score    INTEGER DEFAULT 0
);
CREATE INDEX Testlet_ScsubQus_Qid ON Testlet_ScsubQus (Qid);

CREATE TABLE Testlet_ScAns (
  Qid        INTEGER,
  SubQid     INTEGER,
  AnsId      INTEGER,
  Answer     TEXT,
  CorrectAns INTEGER DEFAULT 0,
  AnsSel     INTEGER DEFAULT 0
);
CREATE INDEX Testlet_ScAns_Qid ON Testlet_ScAns (Qid);

CREATE TABLE Simulator_commands (
  QId      INTEGER,
  "Index"  INTEGER,
  Command  TEXT,
  CmdPmt   TEXT,
  DevName  TEXT,
  Response TEXT,
  ResPmt   TEXT,
  CmdVal1  TEXT,
  CmdVal2  TEXT,
  CmdVal3  TEXT,
  CmdVal4  TEXT,
  CmdTyped INTEGER DEFAULT 0
);
CREATE INDEX Simulator_commands_QId ON Simulator_commands (QId);

CREATE TABLE Simulator_Confpath (
  Qid             INTEGER,
  Simuqname       TEXT,
  Exp_Conf        VARCHAR(255),
  Simuresfilename VARCHAR(255)
);

-- Read by position: Qid, htmlfilepath.
CREATE TABLE tblhtmlfilepath (
  Qid          INTEGER,
  htmlfilepath VARCHAR(255)
);

-- Exam state: one test at a time -----------------------------------------

CREATE TABLE QuestIds (
  "Index"    INTEGER,
  QId        INTEGER,
  DiffLvl    VARCHAR(1),
  Attempted  INTEGER DEFAULT 0,
  Incorrect  INTEGER DEFAULT 0,
  Bookmarked INTEGER DEFAULT 0
);
CREATE INDEX QuestIds_Index ON QuestIds ("Index");
-- Verdicts, flags and the review find a question's row by QId: without this
-- index every such statement reads the whole test.
CREATE INDEX QuestIds_QId ON QuestIds (QId);

CREATE TABLE AnsIds (
  "Index" INTEGER,
  AnsId   INTEGER,
  Qid     INTEGER
);
CREATE INDEX AnsIds_Qid ON AnsIds (Qid, "Index");

CREATE TABLE AnsSelected (
  QId    INTEGER,
  Answer INTEGER
);
CREATE INDEX AnsSelected_QId ON AnsSelected (QId);

CREATE TABLE HsIconCoord (
  QID       INTEGER,
  CtlName   VARCHAR(50),
  CtlType   VARCHAR(50),
  CtlTop    REAL,
  CtlLeft   REAL,
  CtlWidth  REAL,
  CtlHeight REAL,
  CtlPath   VARCHAR(255),
  AnsCor    INTEGER DEFAULT 0
);
CREATE INDEX HsIconCoord_QID ON HsIconCoord (QID);

-- Exactly these three columns in this order: written without a column list.
CREATE TABLE TvwAnsSelected (
  Qid        INTEGER,
  LinkNodeid INTEGER,
  AnsId      INTEGER
);
CREATE INDEX TvwAnsSelected_Qid ON TvwAnsSelected (Qid);

CREATE TABLE BookMark (
  QId     INTEGER,
  Deleted INTEGER DEFAULT 0
);
CREATE INDEX BookMark_QId ON BookMark (QId);

CREATE TABLE BookMarkExam (
  QId INTEGER
);
CREATE INDEX BookMarkExam_QId ON BookMarkExam (QId);

-- Accounts, configuration, choices, results --------------------------------

CREATE TABLE User (
  Uname VARCHAR(20) COLLATE NOCASE,
  Name  VARCHAR(40),
  Email VARCHAR(100),
  Phone VARCHAR(50)
);

CREATE TABLE AdminConfig (
  "Index"        INTEGER,
  ExamName       VARCHAR(100),
  Etype          VARCHAR(1),
  NofQues        INTEGER DEFAULT 0,
  PassPercentage INTEGER DEFAULT 0,
  MaxScore       INTEGER DEFAULT 0,
  MaxTime        INTEGER DEFAULT 0,
  LearnMode      INTEGER DEFAULT 0,
  ExamMode       INTEGER DEFAULT 0,
  SimulatorMode  INTEGER DEFAULT 0,
  BeginScore     INTEGER DEFAULT 0,
  IntScore       INTEGER DEFAULT 0,
  ExpScore       INTEGER DEFAULT 0,
  Previous       INTEGER DEFAULT 0,
  Review         INTEGER DEFAULT 0,
  Exams          INTEGER DEFAULT 0
);

CREATE TABLE AdminDef (
  "Index"           INTEGER,
  ExamNameDef       VARCHAR(100),
  EtypeDef          VARCHAR(1),
  NofQuesDef        INTEGER DEFAULT 0,
  PassPercentageDef INTEGER DEFAULT 0,
  MaxScoreDef       INTEGER DEFAULT 0,
  MaxTimeDef        INTEGER DEFAULT 0,
  LearnModeDef      INTEGER DEFAULT 0,
  ExamModeDef       INTEGER DEFAULT 0,
  SimulatorModeDef  INTEGER DEFAULT 0,
  BeginScoreDef     INTEGER DEFAULT 0,
  IntScoreDef       INTEGER DEFAULT 0,
  ExpScoreDef       INTEGER DEFAULT 0,
  PreviousDef       INTEGER DEFAULT 0,
  ReviewDef         INTEGER DEFAULT 0,
  ExamsDef          INTEGER DEFAULT 0
);

-- One row; its first column is read by position.
CREATE TABLE user_font (
  font_size INTEGER
);

CREATE TABLE Cust_Ques (
  Qid    INTEGER,
  catind INTEGER
);

CREATE TABLE ResultsBrief (
  "Index"       INTEGER,
  CandidateName VARCHAR(40),
  UserName      VARCHAR(20) COLLATE NOCASE,
  -- The exam's title as the test showed it: AdminConfig.ExamName and
  -- " Practice Tests".
  ExamName      VARCHAR(115),
  ExDate        DATE,
  ExTime        TIME,
  Score         INTEGER DEFAULT 0,
  PassScore     INTEGER DEFAULT 0,
  MaxScore      INTEGER DEFAULT 0,
  Percentage    INTEGER DEFAULT 0,
  Result        VARCHAR(10),
  FileName      VARCHAR(255) COLLATE NOCASE
);

-- The database password's salted verifier, written when the database is built;
-- the trainer refuses a password that does not match it.
CREATE TABLE DatabasePassword (
  Verifier VARCHAR(255)
);
