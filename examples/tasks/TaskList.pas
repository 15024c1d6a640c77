// TaskList: where the tasks of the sample live. A library unit: the project
// registers it once, and every script of the project can use it, whatever
// its language. Library units are kept in the base language.
//
// The tasks are kept in a SQLite database in the project's own folder
// (Morvane.AppFilesPath), made with two tasks the first time the project
// runs. Texts typed by the user go into the statements through QuotedStr,
// which doubles their quotes, so they stay texts.

procedure AddTask(Task, Due: string);
begin
  Morvane.DBSQLiteQueryWith('INSERT INTO task (title, due) VALUES (' +
    QuotedStr(Trim(Task)) + ', ' + QuotedStr(Trim(Due)) + ')');
end;

function OpenTaskList: Boolean;
begin
  Result := Morvane.DBSQLiteConnect(Morvane.AppFilesPath + 'tasks.db', '');
  if not Result then
    Exit;
  Morvane.DBSQLiteQueryWith('CREATE TABLE IF NOT EXISTS task (' +
    'id INTEGER PRIMARY KEY, title TEXT NOT NULL, due TEXT NOT NULL)');
  if not Morvane.DBSQLiteQueryWith('SELECT id FROM task').Found then
  begin
    AddTask('Water the plants', 'Monday');
    AddTask('Send the invoices', 'Friday');
  end;
end;

// Every task, in the order they were added.
function Tasks: TMvSQLiteQuery;
begin
  Result := Morvane.DBSQLiteQueryWith('SELECT title, due FROM task ORDER BY id');
end;

begin
end.
