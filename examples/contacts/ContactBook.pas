// ContactBook: where the contacts of the sample live. A library unit: the
// project registers it once, and every script of the project can use it.
//
// The contacts are kept in a SQLite database in the project's own folder
// (Morvane.AppFilesPath), made with three contacts the first time the
// project runs. Texts typed by the user go into the statements through
// QuotedStr, which doubles their quotes, so they stay texts.

procedure AddContact(Name, Phone: string);
begin
  Morvane.DBSQLiteQueryWith('INSERT INTO contact (name, phone) VALUES (' +
    QuotedStr(Trim(Name)) + ', ' + QuotedStr(Trim(Phone)) + ')');
end;

function OpenContactBook: Boolean;
begin
  Result := Morvane.DBSQLiteConnect(Morvane.AppFilesPath + 'contacts.db', '');
  if not Result then
    Exit;
  Morvane.DBSQLiteQueryWith('CREATE TABLE IF NOT EXISTS contact (' +
    'id INTEGER PRIMARY KEY, name TEXT NOT NULL, phone TEXT NOT NULL)');
  if not Morvane.DBSQLiteQueryWith('SELECT id FROM contact').Found then
  begin
    AddContact('Ada Lovelace', '+44 20 7946 0018');
    AddContact('Alan Turing', '+44 161 496 0120');
    AddContact('Grace Hopper', '+1 202 555 0143');
  end;
end;

// Every contact, in the order they were added. The columns are named after
// the texts of a list view's rows (MAIN_TEXT, SUB_TEXT), so a list view
// loads them as they stand.
function Contacts: TMvSQLiteQuery;
begin
  Result := Morvane.DBSQLiteQueryWith(
    'SELECT name AS MAIN_TEXT, phone AS SUB_TEXT FROM contact ORDER BY id');
end;

begin
end.
