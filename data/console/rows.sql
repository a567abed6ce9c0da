-- Rows the console's setup ships: where each exam's trainer lies inside its
-- folder, and the exams offered for download.
INSERT INTO FolderInfo (ExamNumber, FolderName, ExeName) VALUES ('G47-318', '.', 'tessaro-user');

INSERT INTO AvailExams (SrNo, ExamNum, ExamName, Link, Installed) VALUES
  (0, 'G47-318', 'Sample Exam', 'https://downloads.quorvane.example/setup/G47-318-setup', 'NO'),
  (1, 'R22-140', 'Routing Basics', 'https://downloads.quorvane.example/setup/R22-140-setup', 'NO'),
  (2, 'W35-207', 'Wireless LANs', 'https://downloads.quorvane.example/setup/W35-207-setup', 'NO'),
  (3, 'S61-402', 'Network Security', 'https://downloads.quorvane.example/setup/S61-402-setup', 'NO');
