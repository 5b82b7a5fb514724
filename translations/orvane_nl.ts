<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_BE" sourcelanguage="en">
    <context>
        <name>TS</name>
        <message>
            <source># devices</source>
            <translation>Aantal toestellen</translation>
        </message>
        <message>
            <source>%1 ago</source>
            <translation>%1 geleden</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>%1: here "%2", in the cloud "%3"</source>
            <translation>%1: hier "%2", in de cloud "%3"</translation>
        </message>
        <message>
            <source>,</source>
            <translation>,</translation>
        </message>
        <message>
            <source>.</source>
            <translation>.</translation>
        </message>
        <message>
            <source>A request holds a control character in its method or a header: not sent.</source>
            <translation>Een verzoek bevat een stuurteken in de methode of een header: niet verzonden.</translation>
        </message>
        <message>
            <source>A sign-in is already running.</source>
            <translation>Er loopt al een aanmelding.</translation>
        </message>
        <message>
            <source>Access to databases</source>
            <translation>Toegang tot databases</translation>
        </message>
        <message>
            <source>Access to other companies' databases</source>
            <translation>Toegang tot databases van andere bedrijven</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Toevoegen</translation>
        </message>
        <message>
            <source>Add Company, User and Database</source>
            <translation>Bedrijf, gebruiker en database toevoegen</translation>
        </message>
        <message>
            <source>Add checks when posting new docs (slower)</source>
            <translation>Controles toevoegen bij het verzenden van nieuwe documenten (trager)</translation>
        </message>
        <message>
            <source>Add company, user and database</source>
            <translation>Bedrijf, gebruiker en database toevoegen</translation>
        </message>
        <message>
            <source>Address</source>
            <translation>Adres</translation>
        </message>
        <message>
            <source>Agree and continue</source>
            <translation>Akkoord en doorgaan</translation>
        </message>
        <message>
            <source>All</source>
            <translation>Alles</translation>
        </message>
        <message>
            <source>An unexpected error occurred.</source>
            <translation>Er is een onverwachte fout opgetreden.</translation>
        </message>
        <message>
            <source>An unexpected error occurred: </source>
            <translation>Er is een onverwachte fout opgetreden: </translation>
        </message>
        <message>
            <source>An unknown error occurred</source>
            <translation>Er is een onbekende fout opgetreden</translation>
        </message>
        <message>
            <source>Application administrator</source>
            <translation>Beheerder van de toepassing</translation>
        </message>
        <message>
            <source>Application user</source>
            <translation>Gebruiker van de toepassing</translation>
        </message>
        <message>
            <source>At a specified frequency, the data updated in the cloud can be imported locally.</source>
            <translation>Met de gekozen frequentie kunnen de in de cloud gewijzigde gegevens lokaal worden geïmporteerd.</translation>
        </message>
        <message>
            <source>Automatic export to the cloud</source>
            <translation>Automatische export naar de cloud</translation>
        </message>
        <message>
            <source>Automatic import from the cloud</source>
            <translation>Automatische import uit de cloud</translation>
        </message>
        <message>
            <source>Back</source>
            <translation>Terug</translation>
        </message>
        <message>
            <source>Bad request: </source>
            <translation>Ongeldig verzoek: </translation>
        </message>
        <message>
            <source>Batch &amp; serial numbers</source>
            <translation>Loten en serienummers</translation>
        </message>
        <message>
            <source>Billing</source>
            <translation>Facturatie</translation>
        </message>
        <message>
            <source>Billing item</source>
            <translation>Factuurartikel</translation>
        </message>
        <message>
            <source>Business directory</source>
            <translation>Bedrijvengids</translation>
        </message>
        <message>
            <source>CANCEL</source>
            <translation>ANNULEREN</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuleren</translation>
        </message>
        <message>
            <source>Cannot</source>
            <translation>Fout bij</translation>
        </message>
        <message>
            <source>Cannot clear database: %1</source>
            <translation>Kan de database niet leegmaken: %1</translation>
        </message>
        <message>
            <source>Cannot connect to server.
Check your internet connection.</source>
            <translation>Kan geen verbinding maken met de server.
Controleer uw internetverbinding.</translation>
        </message>
        <message>
            <source>Cannot count companies in local database: %1</source>
            <translation>Kan de bedrijven in de lokale database niet tellen: %1</translation>
        </message>
        <message>
            <source>Cannot get the list of user: %1</source>
            <translation>Kan de gebruikerslijst niet ophalen: %1</translation>
        </message>
        <message>
            <source>Cannot import data: %1</source>
            <translation>Kan de gegevens niet importeren: %1</translation>
        </message>
        <message>
            <source>Cannot open database: %1</source>
            <translation>Kan de database niet openen: %1</translation>
        </message>
        <message>
            <source>Changed here and in the cloud since you began: choose which value stays.</source>
            <translation>Hier en in de cloud gewijzigd sinds u begon: kies welke waarde blijft.</translation>
        </message>
        <message>
            <source>Choose</source>
            <translation>Kiezen</translation>
        </message>
        <message>
            <source>Choose %1</source>
            <translation>%1: kiezen</translation>
        </message>
        <message>
            <source>Clear the search</source>
            <translation>Zoekopdracht wissen</translation>
        </message>
        <message>
            <source>Close the menu</source>
            <translation>Menu sluiten</translation>
        </message>
        <message>
            <source>Cloud storage and email</source>
            <translation>Cloudopslag en e-mail</translation>
        </message>
        <message>
            <source>Cloud storage credentials (json)</source>
            <translation>Inloggegevens cloudopslag (json)</translation>
        </message>
        <message>
            <source>Cloud storage provider</source>
            <translation>Aanbieder cloudopslag</translation>
        </message>
        <message>
            <source>Code</source>
            <translation>Code</translation>
        </message>
        <message>
            <source>Code is required</source>
            <translation>Code is verplicht</translation>
        </message>
        <message>
            <source>Code should not be modified (it is used as the Azure directory name)</source>
            <translation>De code mag niet gewijzigd worden (hij dient als naam van de Azure-map)</translation>
        </message>
        <message>
            <source>Comment</source>
            <translation>Opmerking</translation>
        </message>
        <message>
            <source>Companies</source>
            <translation>Bedrijven</translation>
        </message>
        <message>
            <source>Company</source>
            <translation>Bedrijf</translation>
        </message>
        <message>
            <source>Compound items</source>
            <translation>Samengestelde artikelen</translation>
        </message>
        <message>
            <source>Conflict</source>
            <translation>Conflict</translation>
        </message>
        <message>
            <source>Conflict: %1</source>
            <translation>Conflict: %1</translation>
        </message>
        <message>
            <source>Conflicts</source>
            <translation>Conflicten</translation>
        </message>
        <message>
            <source>Connection string is optional if the server is defined.</source>
            <translation>De verbindingsreeks is optioneel als de server is ingesteld.</translation>
        </message>
        <message>
            <source>Connection string to the cloud database</source>
            <translation>Verbindingsreeks naar de clouddatabase</translation>
        </message>
        <message>
            <source>Connection string to the cloud server</source>
            <translation>Verbindingsreeks naar de cloudserver</translation>
        </message>
        <message>
            <source>Contact person</source>
            <translation>Contactpersoon</translation>
        </message>
        <message>
            <source>Database</source>
            <translation>Database</translation>
        </message>
        <message>
            <source>Database name in the cloud</source>
            <translation>Naam van de database in de cloud</translation>
        </message>
        <message>
            <source>Date</source>
            <translation>Datum</translation>
        </message>
        <message>
            <source>Date and time format</source>
            <translation>Datum- en tijdnotatie</translation>
        </message>
        <message>
            <source>Date format</source>
            <translation>Datumnotatie</translation>
        </message>
        <message>
            <source>Decimal separator</source>
            <translation>Decimaalteken</translation>
        </message>
        <message>
            <source>Define the time interval at which the app will check modified data in the cloud.</source>
            <translation>Bepaalt om de hoeveel tijd de app in de cloud naar gewijzigde gegevens kijkt.</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Verwijderen</translation>
        </message>
        <message>
            <source>Demo</source>
            <translation>Demo</translation>
        </message>
        <message>
            <source>Discount</source>
            <translation>Korting</translation>
        </message>
        <message>
            <source>Discount %</source>
            <translation>Korting %</translation>
        </message>
        <message>
            <source>Documents were added/modified/deleted or imported from the cloud</source>
            <translation>Er zijn documenten toegevoegd, gewijzigd, verwijderd of uit de cloud geïmporteerd</translation>
        </message>
        <message>
            <source>Dravel SQL DB (with Dravel)</source>
            <translation>Dravel SQL-database (met Dravel)</translation>
        </message>
        <message>
            <source>Dravel serial number</source>
            <translation>Serienummer Dravel</translation>
        </message>
        <message>
            <source>Duration</source>
            <translation>Duur</translation>
        </message>
        <message>
            <source>ERROR You cannot add logs</source>
            <translation>FOUT U kunt geen logboekregels toevoegen</translation>
        </message>
        <message>
            <source>Edits in conflict, waiting for a choice:</source>
            <translation>Wijzigingen in conflict, wachtend op een keuze:</translation>
        </message>
        <message>
            <source>Edits in conflict, waiting for a choice: %1</source>
            <translation>Wijzigingen in conflict, wachtend op een keuze: %1</translation>
        </message>
        <message>
            <source>Edits waiting for export:</source>
            <translation>Wijzigingen die wachten op export:</translation>
        </message>
        <message>
            <source>Edits waiting for export: %1</source>
            <translation>Wijzigingen die wachten op export: %1</translation>
        </message>
        <message>
            <source>Email</source>
            <translation>E-mail</translation>
        </message>
        <message>
            <source>Email credentials (json)</source>
            <translation>Inloggegevens e-mail (json)</translation>
        </message>
        <message>
            <source>Email is required</source>
            <translation>E-mail is verplicht</translation>
        </message>
        <message>
            <source>Email provider</source>
            <translation>E-mailaanbieder</translation>
        </message>
        <message>
            <source>Email the credentials</source>
            <translation>Inloggegevens mailen</translation>
        </message>
        <message>
            <source>End billing</source>
            <translation>Einde facturatie</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Fout</translation>
        </message>
        <message>
            <source>Error when linking the user to the database</source>
            <translation>Fout bij het koppelen van de gebruiker aan de database</translation>
        </message>
        <message>
            <source>Error when linking the user to the database: %1</source>
            <translation>Fout bij het koppelen van de gebruiker aan de database: %1</translation>
        </message>
        <message>
            <source>Error when saving the company</source>
            <translation>Fout bij het opslaan van het bedrijf</translation>
        </message>
        <message>
            <source>Error when saving the company: %1</source>
            <translation>Fout bij het opslaan van het bedrijf: %1</translation>
        </message>
        <message>
            <source>Error when saving the database</source>
            <translation>Fout bij het opslaan van de database</translation>
        </message>
        <message>
            <source>Error when saving the database: %1</source>
            <translation>Fout bij het opslaan van de database: %1</translation>
        </message>
        <message>
            <source>Error when saving the user</source>
            <translation>Fout bij het opslaan van de gebruiker</translation>
        </message>
        <message>
            <source>Error when saving the user: %1</source>
            <translation>Fout bij het opslaan van de gebruiker: %1</translation>
        </message>
        <message>
            <source>Every 15 minutes</source>
            <translation>Elke 15 minuten</translation>
        </message>
        <message>
            <source>Every 2 minutes (recommended)</source>
            <translation>Elke 2 minuten (aanbevolen)</translation>
        </message>
        <message>
            <source>Every 30 minutes</source>
            <translation>Elke 30 minuten</translation>
        </message>
        <message>
            <source>Every 30 seconds</source>
            <translation>Elke 30 seconden</translation>
        </message>
        <message>
            <source>Every 5 minutes</source>
            <translation>Elke 5 minuten</translation>
        </message>
        <message>
            <source>Every hour</source>
            <translation>Elk uur</translation>
        </message>
        <message>
            <source>Every minute</source>
            <translation>Elke minuut</translation>
        </message>
        <message>
            <source>Example for %1:</source>
            <translation>Voorbeeld voor %1:</translation>
        </message>
        <message>
            <source>Exception</source>
            <translation>Uitzondering</translation>
        </message>
        <message>
            <source>Export now</source>
            <translation>Nu exporteren</translation>
        </message>
        <message>
            <source>First name</source>
            <translation>Voornaam</translation>
        </message>
        <message>
            <source>Fix issues</source>
            <translation>Problemen herstellen</translation>
        </message>
        <message>
            <source>Free</source>
            <translation>Gratis</translation>
        </message>
        <message>
            <source>Frequency</source>
            <translation>Frequentie</translation>
        </message>
        <message>
            <source>Frequency (every %1)</source>
            <translation>Frequentie (elke %1)</translation>
        </message>
        <message>
            <source>Frequency (every month)</source>
            <translation>Frequentie (elke maand)</translation>
        </message>
        <message>
            <source>Frequency (every quarter)</source>
            <translation>Frequentie (elk kwartaal)</translation>
        </message>
        <message>
            <source>Frequency (every three years)</source>
            <translation>Frequentie (om de drie jaar)</translation>
        </message>
        <message>
            <source>Frequency (every year)</source>
            <translation>Frequentie (elk jaar)</translation>
        </message>
        <message>
            <source>Frequency (every)</source>
            <translation>Frequentie (elke)</translation>
        </message>
        <message>
            <source>Frequency of the automatic synchronization</source>
            <translation>Frequentie van de automatische synchronisatie</translation>
        </message>
        <message>
            <source>HH:mm</source>
            <translation>HH:mm</translation>
        </message>
        <message>
            <source>Hide full text search in POS</source>
            <translation>Zoeken op vrije tekst verbergen in de kassa</translation>
        </message>
        <message>
            <source>I have read the above and I agree to use this application for managing Orvane licenses</source>
            <translation>Ik heb het bovenstaande gelezen en ga ermee akkoord deze toepassing te gebruiken om Orvane-licenties te beheren</translation>
        </message>
        <message>
            <source>IBANs</source>
            <translation>IBAN's</translation>
        </message>
        <message>
            <source>Identifier of the device</source>
            <translation>Identificatie van het toestel</translation>
        </message>
        <message>
            <source>Import now</source>
            <translation>Nu importeren</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>Informatie</translation>
        </message>
        <message>
            <source>Intrastat declarations</source>
            <translation>Intrastat-aangiften</translation>
        </message>
        <message>
            <source>Invalid user name or password</source>
            <translation>Ongeldige gebruikersnaam of wachtwoord</translation>
        </message>
        <message>
            <source>Inventory</source>
            <translation>Voorraad</translation>
        </message>
        <message>
            <source>Invoicing</source>
            <translation>Facturatie</translation>
        </message>
        <message>
            <source>Is set to true when documents were added/modified/deleted or imported from the cloud (used by the dashboard).</source>
            <translation>Staat op waar wanneer documenten zijn toegevoegd, gewijzigd, verwijderd of uit de cloud geïmporteerd (gebruikt door het dashboard).</translation>
        </message>
        <message>
            <source>Item</source>
            <translation>Artikel</translation>
        </message>
        <message>
            <source>Keep mine</source>
            <translation>Mijn waarde houden</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>Taal</translation>
        </message>
        <message>
            <source>Language is required</source>
            <translation>Taal is verplicht</translation>
        </message>
        <message>
            <source>Last name</source>
            <translation>Achternaam</translation>
        </message>
        <message>
            <source>Leave this form without saving the changes?</source>
            <translation>Dit formulier verlaten zonder de wijzigingen op te slaan?</translation>
        </message>
        <message>
            <source>Let empty to allow all modules</source>
            <translation>Leeg laten om alle modules toe te staan</translation>
        </message>
        <message>
            <source>Level</source>
            <translation>Niveau</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Light</translation>
        </message>
        <message>
            <source>Link with an E-Commerce</source>
            <translation>Koppeling met een webwinkel</translation>
        </message>
        <message>
            <source>Local only (no cloud DB)</source>
            <translation>Alleen lokaal (geen clouddatabase)</translation>
        </message>
        <message>
            <source>Log</source>
            <translation>Logboek</translation>
        </message>
        <message>
            <source>Log files</source>
            <translation>Logboek</translation>
        </message>
        <message>
            <source>Log level</source>
            <translation>Logniveau</translation>
        </message>
        <message>
            <source>Login</source>
            <translation>Login</translation>
        </message>
        <message>
            <source>Logs</source>
            <translation>Logboek</translation>
        </message>
        <message>
            <source>Logs by database</source>
            <translation>Logboek per database</translation>
        </message>
        <message>
            <source>Logs of %1</source>
            <translation>Logboek – database %1</translation>
        </message>
        <message>
            <source>Menu</source>
            <translation>Menu</translation>
        </message>
        <message>
            <source>Message</source>
            <translation>Bericht</translation>
        </message>
        <message>
            <source>Modules (empty = all)</source>
            <translation>Modules (leeg = alle)</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Naam</translation>
        </message>
        <message>
            <source>Name is required</source>
            <translation>Naam is verplicht</translation>
        </message>
        <message>
            <source>Name of the cloud server (free text)</source>
            <translation>Naam van de cloudserver (vrije tekst)</translation>
        </message>
        <message>
            <source>Name of the device</source>
            <translation>Naam van het toestel</translation>
        </message>
        <message>
            <source>Name of the local database</source>
            <translation>Naam van de lokale database</translation>
        </message>
        <message>
            <source>Never (one time at the start of the app)</source>
            <translation>Nooit (één keer bij het starten van de app)</translation>
        </message>
        <message>
            <source>New password generated</source>
            <translation>Nieuw wachtwoord aangemaakt</translation>
        </message>
        <message>
            <source>No certificate authority could be read from the file</source>
            <translation>Er kon geen certificeringsinstantie uit het bestand worden gelezen</translation>
        </message>
        <message>
            <source>No internet connection</source>
            <translation>Geen internetverbinding</translation>
        </message>
        <message>
            <source>None</source>
            <translation>Geen</translation>
        </message>
        <message>
            <source>Note</source>
            <translation>Notitie</translation>
        </message>
        <message>
            <source>Nothing new in the cloud.</source>
            <translation>Niets nieuws in de cloud.</translation>
        </message>
        <message>
            <source>Nothing to export.</source>
            <translation>Niets te exporteren.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Only required if you want to use the Login of Dravel in Orvane</source>
            <translation>Alleen nodig als u de login van Dravel in Orvane wilt gebruiken</translation>
        </message>
        <message>
            <source>Orders</source>
            <translation>Bestellingen</translation>
        </message>
        <message>
            <source>Orvane administrator</source>
            <translation>Orvane-beheerder</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Wachtwoord</translation>
        </message>
        <message>
            <source>Password (required for dravel)</source>
            <translation>Wachtwoord (vereist voor Dravel)</translation>
        </message>
        <message>
            <source>Password is optional if the server is defined.</source>
            <translation>Het wachtwoord is optioneel als de server is ingesteld.</translation>
        </message>
        <message>
            <source>Payment device</source>
            <translation>Betaalterminal</translation>
        </message>
        <message>
            <source>Payments and reminders</source>
            <translation>Betalingen en herinneringen</translation>
        </message>
        <message>
            <source>Peppol</source>
            <translation>Peppol</translation>
        </message>
        <message>
            <source>Peppol IBAN IDs</source>
            <translation>Peppol-IBAN-ID's</translation>
        </message>
        <message>
            <source>Peppol Name ID</source>
            <translation>Peppol-naam-ID</translation>
        </message>
        <message>
            <source>Peppol VAT ID</source>
            <translation>Peppol-btw-ID</translation>
        </message>
        <message>
            <source>Peppol only (with a Dravel DBF)</source>
            <translation>Alleen Peppol (met een Dravel-DBF)</translation>
        </message>
        <message>
            <source>Phone</source>
            <translation>Telefoon</translation>
        </message>
        <message>
            <source>Phone number</source>
            <translation>Telefoonnummer</translation>
        </message>
        <message>
            <source>Please tick the agreement box to continue.</source>
            <translation>Vink het akkoordvakje aan om verder te gaan.</translation>
        </message>
        <message>
            <source>Post objects inside a transaction</source>
            <translation>Objecten binnen een transactie verzenden</translation>
        </message>
        <message>
            <source>Prefix Id of the device</source>
            <translation>Prefix van de toestel-ID</translation>
        </message>
        <message>
            <source>Prestashop</source>
            <translation>Prestashop</translation>
        </message>
        <message>
            <source>Production</source>
            <translation>Productie</translation>
        </message>
        <message>
            <source>Project and CRM</source>
            <translation>Projecten en CRM</translation>
        </message>
        <message>
            <source>Purchase voucher tracking</source>
            <translation>Opvolging van aankoopbonnen</translation>
        </message>
        <message>
            <source>Reason to block Peppol (empty means not blocked)</source>
            <translation>Reden om Peppol te blokkeren (leeg = niet geblokkeerd)</translation>
        </message>
        <message>
            <source>Records</source>
            <translation>Records</translation>
        </message>
        <message>
            <source>Replace the database name after "Initial Catalog=" in the connection string by "{initial_catalog}"</source>
            <translation>Vervang de databasenaam na "Initial Catalog=" in de verbindingsreeks door "{initial_catalog}"</translation>
        </message>
        <message>
            <source>Replace the password in the connection string by "{your_password}"</source>
            <translation>Vervang het wachtwoord in de verbindingsreeks door "{your_password}"</translation>
        </message>
        <message>
            <source>Reseller</source>
            <translation>Wederverkoper</translation>
        </message>
        <message>
            <source>Resellers</source>
            <translation>Wederverkopers</translation>
        </message>
        <message>
            <source>Reset local DB</source>
            <translation>Lokale database herinitialiseren</translation>
        </message>
        <message>
            <source>Role</source>
            <translation>Rol</translation>
        </message>
        <message>
            <source>SQL Server DB (without Dravel)</source>
            <translation>SQL Server-database (zonder Dravel)</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Opslaan</translation>
        </message>
        <message>
            <source>Save first the database to add access to the users</source>
            <translation>Sla eerst de database op om gebruikers toegang te geven</translation>
        </message>
        <message>
            <source>Search databases</source>
            <translation>Databases zoeken</translation>
        </message>
        <message>
            <source>Nothing matches the search</source>
            <translation>Niets komt overeen met de zoekopdracht</translation>
        </message>
        <message>
            <source>Servers</source>
            <translation>Servers</translation>
        </message>
        <message>
            <source>Show more</source>
            <translation>Meer tonen</translation>
        </message>
        <message>
            <source>Save to add access to the databases</source>
            <translation>Sla op om toegang tot de databases te geven</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>Zoeken</translation>
        </message>
        <message>
            <source>Select the databases of other companies that the user can access</source>
            <translation>Kies de databases van andere bedrijven waartoe de gebruiker toegang heeft</translation>
        </message>
        <message>
            <source>Select the databases that the user can access</source>
            <translation>Kies de databases waartoe de gebruiker toegang heeft</translation>
        </message>
        <message>
            <source>Select the users who can access the database</source>
            <translation>Kies de gebruikers die toegang hebben tot de database</translation>
        </message>
        <message>
            <source>Server</source>
            <translation>Server</translation>
        </message>
        <message>
            <source>Server is not responding. Try again later.</source>
            <translation>De server antwoordt niet. Probeer het later opnieuw.</translation>
        </message>
        <message>
            <source>Server is optional if you define the connection string and password here under.</source>
            <translation>De server is optioneel als u hieronder de verbindingsreeks en het wachtwoord invult.</translation>
        </message>
        <message>
            <source>Server not available</source>
            <translation>Server niet beschikbaar</translation>
        </message>
        <message>
            <source>Set to true to check if the document/row/payments already exist before posting them.
It's not necessary except in case of problems.</source>
            <translation>Zet aan om te controleren of het document, de regel of de betalingen al bestaan voordat ze worden verzonden.
Niet nodig, behalve bij problemen.</translation>
        </message>
        <message>
            <source>Set to true to post objects inside a transaction. This is useful when you want to post multiple objects at once.</source>
            <translation>Zet aan om objecten binnen een transactie te verzenden. Handig om meerdere objecten tegelijk te verzenden.</translation>
        </message>
        <message>
            <source>Show the password</source>
            <translation>Wachtwoord tonen</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>Aanmelden</translation>
        </message>
        <message>
            <source>Sign out</source>
            <translation>Afmelden</translation>
        </message>
        <message>
            <source>Sizes &amp; colors</source>
            <translation>Maten en kleuren</translation>
        </message>
        <message>
            <source>Source</source>
            <translation>Bron</translation>
        </message>
        <message>
            <source>Start billing</source>
            <translation>Begin facturatie</translation>
        </message>
        <message>
            <source>Start date</source>
            <translation>Begindatum</translation>
        </message>
        <message>
            <source>Start user</source>
            <translation>Eerste gebruiker</translation>
        </message>
        <message>
            <source>Start with orvane</source>
            <translation>Begin toegang tot Orvane</translation>
        </message>
        <message>
            <source>Started</source>
            <translation>Gestart</translation>
        </message>
        <message>
            <source>Statistics by database</source>
            <translation>Statistieken per database</translation>
        </message>
        <message>
            <source>Stop with orvane</source>
            <translation>Einde toegang tot Orvane</translation>
        </message>
        <message>
            <source>Subscription</source>
            <translation>Abonnement</translation>
        </message>
        <message>
            <source>Synchronization</source>
            <translation>Synchronisatie</translation>
        </message>
        <message>
            <source>Table</source>
            <translation>Tabel</translation>
        </message>
        <message>
            <source>Tables</source>
            <translation>Tabellen</translation>
        </message>
        <message>
            <source>Take the cloud's</source>
            <translation>Cloudwaarde nemen</translation>
        </message>
        <message>
            <source>Taxes</source>
            <translation>Heffingen</translation>
        </message>
        <message>
            <source>The "database name in the cloud" has to be defined if server is defined</source>
            <translation>De "naam van de database in de cloud" moet ingevuld zijn als de server is ingesteld</translation>
        </message>
        <message>
            <source>The address of the cloud must begin with https://</source>
            <translation>Het adres van de cloud moet met https:// beginnen</translation>
        </message>
        <message>
            <source>The address of the cloud must begin with https:// (http:// is only for this computer, or with the setting api_allow_insecure_http)</source>
            <translation>Het adres van de cloud moet met https:// beginnen (http:// is alleen toegestaan voor deze computer, of als de instelling api_allow_insecure_http aan staat)</translation>
        </message>
        <message>
            <source>The answer of the server is larger than the limit of</source>
            <translation>Het antwoord van de server is groter dan de limiet van</translation>
        </message>
        <message>
            <source>The company</source>
            <translation>Het bedrijf</translation>
        </message>
        <message>
            <source>The company is not defined</source>
            <translation>Het bedrijf is niet ingevuld</translation>
        </message>
        <message>
            <source>The connection string should contain "</source>
            <translation>De verbindingsreeks moet het volgende bevatten: "</translation>
        </message>
        <message>
            <source>The connection string should contain "%1"</source>
            <translation>De verbindingsreeks moet "%1" bevatten</translation>
        </message>
        <message>
            <source>The connection string should contain ";Password={your_password};"</source>
            <translation>De verbindingsreeks moet ";Password={your_password};" bevatten</translation>
        </message>
        <message>
            <source>The date "Stop with orvane" lies before the date "Start with orvane"</source>
            <translation>De datum "Einde toegang tot Orvane" ligt vóór de datum "Begin toegang tot Orvane"</translation>
        </message>
        <message>
            <source>The email is not defined</source>
            <translation>Het e-mailadres is niet ingevuld</translation>
        </message>
        <message>
            <source>The email is required</source>
            <translation>Het e-mailadres is verplicht</translation>
        </message>
        <message>
            <source>The language is not defined</source>
            <translation>De taal is niet ingevuld</translation>
        </message>
        <message>
            <source>The language is required</source>
            <translation>De taal is verplicht</translation>
        </message>
        <message>
            <source>The password is not defined</source>
            <translation>Het wachtwoord is niet ingevuld</translation>
        </message>
        <message>
            <source>The password is required</source>
            <translation>Het wachtwoord is verplicht</translation>
        </message>
        <message>
            <source>The proxy server asks for a user name and password.</source>
            <translation>De proxyserver vraagt om een gebruikersnaam en wachtwoord.</translation>
        </message>
        <message>
            <source>The reseller is not defined</source>
            <translation>De wederverkoper is niet ingevuld</translation>
        </message>
        <message>
            <source>The role is not defined</source>
            <translation>De rol is niet ingevuld</translation>
        </message>
        <message>
            <source>The role is required</source>
            <translation>De rol is verplicht</translation>
        </message>
        <message>
            <source>The run was interrupted: the program running it has ended.</source>
            <translation>De uitvoering is onderbroken: het programma dat ze uitvoerde, is gestopt.</translation>
        </message>
        <message>
            <source>The server answered the sign-in with an invalid session token.</source>
            <translation>De server beantwoordde de aanmelding met een ongeldig sessietoken.</translation>
        </message>
        <message>
            <source>The server answered the sign-in without a session token.</source>
            <translation>De server beantwoordde de aanmelding zonder sessietoken.</translation>
        </message>
        <message>
            <source>The server of the database does not exist any more: choose another server or none</source>
            <translation>De server van de database bestaat niet meer: kies een andere server of geen</translation>
        </message>
        <message>
            <source>The user name (login) is not defined</source>
            <translation>De gebruikersnaam (login) is niet ingevuld</translation>
        </message>
        <message>
            <source>The user name (login) is required</source>
            <translation>De gebruikersnaam (login) is verplicht</translation>
        </message>
        <message>
            <source>There is already a company with the code '</source>
            <translation>Er bestaat al een bedrijf met de code '</translation>
        </message>
        <message>
            <source>There is already a company with the code '%1'</source>
            <translation>Er bestaat al een bedrijf met de code '%1'</translation>
        </message>
        <message>
            <source>There is already a user with the login '</source>
            <translation>Er bestaat al een gebruiker met de login '</translation>
        </message>
        <message>
            <source>There is already a user with the login '%1'</source>
            <translation>Er bestaat al een gebruiker met de login '%1'</translation>
        </message>
        <message>
            <source>This application allows you to manage your Orvane licenses.
You can manage:
- Companies (your customers)
- Users (your employees and your customers' employees)
- Servers (your SQL servers hosting your customers' databases)
- Databases (your customers' databases)
</source>
            <translation>Met deze toepassing beheert u uw Orvane-licenties.
U kunt beheren:
- Bedrijven (uw klanten)
- Gebruikers (uw medewerkers en die van uw klanten)
- Servers (uw SQL-servers met de databases van uw klanten)
- Databases (de databases van uw klanten)
</translation>
        </message>
        <message>
            <source>This field cannot be empty.</source>
            <translation>Dit veld mag niet leeg zijn.</translation>
        </message>
        <message>
            <source>This field requires a valid email address.</source>
            <translation>Dit veld vereist een geldig e-mailadres.</translation>
        </message>
        <message>
            <source>This module allows to automatically fill the data of the third parties based on the VAT number.</source>
            <translation>Met deze module worden de gegevens van derden automatisch ingevuld op basis van het btw-nummer.</translation>
        </message>
        <message>
            <source>This module allows to exchange payment data with a payment device.</source>
            <translation>Met deze module worden betaalgegevens uitgewisseld met een betaalterminal.</translation>
        </message>
        <message>
            <source>This module allows to follow projects, TODOs, customers and suppliers contacts and prospecting.</source>
            <translation>Met deze module volgt u projecten, taken, contacten met klanten en leveranciers en prospectie op.</translation>
        </message>
        <message>
            <source>This module allows to follow the stock of the items by batch or serial number.</source>
            <translation>Met deze module volgt u de voorraad van artikelen per lot of serienummer op.</translation>
        </message>
        <message>
            <source>This module allows to generate and make the follow up of purchase vouchers.</source>
            <translation>Met deze module maakt u aankoopbonnen aan en volgt u ze op.</translation>
        </message>
        <message>
            <source>This module allows to generate invoices automatically for the subscriptions.</source>
            <translation>Met deze module worden facturen voor abonnementen automatisch aangemaakt.</translation>
        </message>
        <message>
            <source>This module allows to generate orders for the production and assemble the components or disassemble the products.</source>
            <translation>Met deze module maakt u productieorders aan en assembleert u onderdelen of demonteert u producten.</translation>
        </message>
        <message>
            <source>This module allows to generate the INTRASTAT statements.</source>
            <translation>Met deze module maakt u de INTRASTAT-aangiften aan.</translation>
        </message>
        <message>
            <source>This module allows to input the customer orders, generate or input the suppliers orders and follow the back orders.</source>
            <translation>Met deze module voert u klantenbestellingen in, maakt of voert u leveranciersbestellingen in en volgt u nabestellingen op.</translation>
        </message>
        <message>
            <source>This module allows to input the payments for the POS or for the invoices and generate reminders.</source>
            <translation>Met deze module voert u betalingen voor de kassa of de facturen in en maakt u herinneringen aan.</translation>
        </message>
        <message>
            <source>This module allows to make invoices and credit notes.</source>
            <translation>Met deze module maakt u facturen en creditnota's.</translation>
        </message>
        <message>
            <source>This module allows to make offers, delivery notes, invoices and credit notes.</source>
            <translation>Met deze module maakt u offertes, leveringsbonnen, facturen en creditnota's.</translation>
        </message>
        <message>
            <source>This module allows to manage the compound items (products) to sell the commercial kits or items linked to an item.</source>
            <translation>Met deze module beheert u samengestelde artikelen (producten) om commerciële kits of aan een artikel gekoppelde artikelen te verkopen.</translation>
        </message>
        <message>
            <source>This module allows to manage the sizes and colors of the items.</source>
            <translation>Met deze module beheert u de maten en kleuren van de artikelen.</translation>
        </message>
        <message>
            <source>This module allows to manage the stock of items in multiple warehouses.</source>
            <translation>Met deze module beheert u de voorraad van artikelen in meerdere magazijnen.</translation>
        </message>
        <message>
            <source>This module allows to manage the taxes linked to some items like BEBAT or RECUPEL and generate the statements.</source>
            <translation>Met deze module beheert u de heffingen op bepaalde artikelen, zoals BEBAT of RECUPEL, en maakt u de aangiften aan.</translation>
        </message>
        <message>
            <source>This module allows to synchronize the items and the position of stock with Prestashop.</source>
            <translation>Met deze module synchroniseert u de artikelen en de voorraadstand met Prestashop.</translation>
        </message>
        <message>
            <source>This module allows to synchronize the items and the position of stock with an E-Commerce</source>
            <translation>Met deze module synchroniseert u de artikelen en de voorraadstand met een webwinkel</translation>
        </message>
        <message>
            <source>This module allows to test the application with sample data.</source>
            <translation>Met deze module test u de toepassing met voorbeeldgegevens.</translation>
        </message>
        <message>
            <source>This record cannot be created here</source>
            <translation>Dit record kan hier niet worden aangemaakt</translation>
        </message>
        <message>
            <source>Thousand separator</source>
            <translation>Scheidingsteken voor duizendtallen</translation>
        </message>
        <message>
            <source>Time format</source>
            <translation>Tijdnotatie</translation>
        </message>
        <message>
            <source>To add synchronization, use the button in the previous screen.</source>
            <translation>Gebruik de knop in het vorige scherm om een synchronisatie te starten.</translation>
        </message>
        <message>
            <source>Type of the cloud database</source>
            <translation>Type van de clouddatabase</translation>
        </message>
        <message>
            <source>Unit price</source>
            <translation>Eenheidsprijs</translation>
        </message>
        <message>
            <source>Unit price ($%1)</source>
            <translation>Eenheidsprijs ($ %1)</translation>
        </message>
        <message>
            <source>Updated</source>
            <translation>Bijgewerkt</translation>
        </message>
        <message>
            <source>User</source>
            <translation>Gebruiker</translation>
        </message>
        <message>
            <source>User is not logged in</source>
            <translation>De gebruiker is niet aangemeld</translation>
        </message>
        <message>
            <source>User name (login)</source>
            <translation>Gebruikersnaam (login)</translation>
        </message>
        <message>
            <source>Users</source>
            <translation>Gebruikers</translation>
        </message>
        <message>
            <source>Users having access</source>
            <translation>Gebruikers met toegang</translation>
        </message>
        <message>
            <source>VAT country (2 chars uppercase)</source>
            <translation>Btw-land (2 hoofdletters)</translation>
        </message>
        <message>
            <source>VAT number</source>
            <translation>Btw-nummer</translation>
        </message>
        <message>
            <source>Value must be at most %1.</source>
            <translation>De waarde mag niet groter zijn dan %1.</translation>
        </message>
        <message>
            <source>Value must have a words count less than or equal to %1.</source>
            <translation>De waarde mag hoogstens %1 woorden tellen.</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Waarschuwing</translation>
        </message>
        <message>
            <source>When activated, the full text search is hidden in the POS interface and will display on request.
This is useful on mobile devices to avoid the keyboard appearing automatically when the POS is opened.</source>
            <translation>Indien actief, is het zoeken op vrije tekst in de kassa verborgen en verschijnt het op verzoek.
Handig op mobiele toestellen, zodat het toetsenbord niet vanzelf verschijnt bij het openen van de kassa.</translation>
        </message>
        <message>
            <source>When we save data locally, this setting defines what is saved directly to the cloud.</source>
            <translation>Bij het lokaal opslaan bepaalt deze instelling wat meteen in de cloud wordt opgeslagen.</translation>
        </message>
        <message>
            <source>You can replace the database name after "Initial Catalog=" in the connection string by "{initial_catalog}"</source>
            <translation>U kunt de databasenaam na "Initial Catalog=" in de verbindingsreeks vervangen door "{initial_catalog}"</translation>
        </message>
        <message>
            <source>You cannot add a device manually. It's done automatically when the device initialize it's access</source>
            <translation>U kunt een toestel niet handmatig toevoegen. Dat gebeurt automatisch wanneer het toestel zijn toegang initialiseert</translation>
        </message>
        <message>
            <source>You cannot add a user if you don't come from the company record</source>
            <translation>U kunt alleen een gebruiker toevoegen vanuit de fiche van het bedrijf</translation>
        </message>
        <message>
            <source>You cannot add manually a device</source>
            <translation>U kunt een toestel niet handmatig toevoegen</translation>
        </message>
        <message>
            <source>You cannot delete the device</source>
            <translation>U kunt het toestel niet verwijderen</translation>
        </message>
        <message>
            <source>You have to define a connection string</source>
            <translation>U moet een verbindingsreeks opgeven</translation>
        </message>
        <message>
            <source>You have to define a connection string if you do not define a server</source>
            <translation>U moet een verbindingsreeks opgeven als u geen server instelt</translation>
        </message>
        <message>
            <source>You have to define a password</source>
            <translation>U moet een wachtwoord opgeven</translation>
        </message>
        <message>
            <source>You have to define a password if you do not define a server</source>
            <translation>U moet een wachtwoord opgeven als u geen server instelt</translation>
        </message>
        <message>
            <source>Your access to Orvane</source>
            <translation>Uw toegang tot Orvane</translation>
        </message>
        <message>
            <source>Your access to Orvane Admin</source>
            <translation>Uw toegang tot Orvane Admin</translation>
        </message>
        <message>
            <source>aborted</source>
            <translation>afgebroken</translation>
        </message>
        <message>
            <source>add</source>
            <translation>nieuw</translation>
        </message>
        <message>
            <source>add Log</source>
            <translation>Nieuwe logboekregel</translation>
        </message>
        <message>
            <source>add Log of %1</source>
            <translation>Nieuwe logboekregel – database %1</translation>
        </message>
        <message>
            <source>add company</source>
            <translation>Nieuw bedrijf</translation>
        </message>
        <message>
            <source>add company of %1</source>
            <translation>Nieuw bedrijf – wederverkoper %1</translation>
        </message>
        <message>
            <source>add database</source>
            <translation>Nieuwe database</translation>
        </message>
        <message>
            <source>add database of %1</source>
            <translation>Nieuwe database – %1</translation>
        </message>
        <message>
            <source>add device</source>
            <translation>Nieuw toestel</translation>
        </message>
        <message>
            <source>add device of %1</source>
            <translation>Nieuw toestel – bedrijf %1</translation>
        </message>
        <message>
            <source>add reseller</source>
            <translation>Nieuwe wederverkoper</translation>
        </message>
        <message>
            <source>add server</source>
            <translation>Nieuwe server</translation>
        </message>
        <message>
            <source>add server of %1</source>
            <translation>Nieuwe server – wederverkoper %1</translation>
        </message>
        <message>
            <source>add user</source>
            <translation>Nieuwe gebruiker</translation>
        </message>
        <message>
            <source>add user of %1</source>
            <translation>Nieuwe gebruiker – bedrijf %1</translation>
        </message>
        <message>
            <source>ago</source>
            <translation>geleden</translation>
        </message>
        <message>
            <source>and</source>
            <translation>en</translation>
        </message>
        <message>
            <source>another program is running an import or export</source>
            <translation>een ander programma voert een import of export uit</translation>
        </message>
        <message>
            <source>bytes</source>
            <translation>bytes</translation>
        </message>
        <message>
            <source>clear database</source>
            <translation>het leegmaken van de database</translation>
        </message>
        <message>
            <source>client (api)</source>
            <translation>client (api)</translation>
        </message>
        <message>
            <source>companies</source>
            <translation>Bedrijven</translation>
        </message>
        <message>
            <source>companies of %1</source>
            <translation>Bedrijven van wederverkoper %1</translation>
        </message>
        <message>
            <source>company</source>
            <translation>bedrijf</translation>
        </message>
        <message>
            <source>company not defined</source>
            <translation>bedrijf niet ingesteld</translation>
        </message>
        <message>
            <source>count companies in local database</source>
            <translation>het tellen van de bedrijven in de lokale database</translation>
        </message>
        <message>
            <source>database</source>
            <translation>database</translation>
        </message>
        <message>
            <source>databases</source>
            <translation>Databases</translation>
        </message>
        <message>
            <source>databases of %1</source>
            <translation>Databases – %1</translation>
        </message>
        <message>
            <source>dd/MM/yyyy</source>
            <translation>dd/MM/yyyy</translation>
        </message>
        <message>
            <source>dd/MM/yyyy HH:mm</source>
            <translation>dd/MM/yyyy HH:mm</translation>
        </message>
        <message>
            <source>device</source>
            <translation>toestel</translation>
        </message>
        <message>
            <source>devices</source>
            <translation>Toestellen</translation>
        </message>
        <message>
            <source>devices of %1</source>
            <translation>Toestellen van bedrijf %1</translation>
        </message>
        <message>
            <source>dutch</source>
            <translation>Nederlands</translation>
        </message>
        <message>
            <source>english</source>
            <translation>Engels</translation>
        </message>
        <message>
            <source>error</source>
            <translation>fout</translation>
        </message>
        <message>
            <source>every</source>
            <translation>elke</translation>
        </message>
        <message>
            <source>exception</source>
            <translation>uitzondering</translation>
        </message>
        <message>
            <source>export</source>
            <translation>export</translation>
        </message>
        <message>
            <source>export %1 %2</source>
            <translation>Export van %1: %2</translation>
        </message>
        <message>
            <source>failed</source>
            <translation>mislukt</translation>
        </message>
        <message>
            <source>french</source>
            <translation>Frans</translation>
        </message>
        <message>
            <source>get the list of user</source>
            <translation>het ophalen van de gebruikerslijst</translation>
        </message>
        <message>
            <source>here</source>
            <translation>hier</translation>
        </message>
        <message>
            <source>hour</source>
            <translation>uur</translation>
        </message>
        <message>
            <source>hours</source>
            <translation>uur</translation>
        </message>
        <message>
            <source>import</source>
            <translation>import</translation>
        </message>
        <message>
            <source>import %1 %2</source>
            <translation>Import van %1: %2</translation>
        </message>
        <message>
            <source>import data</source>
            <translation>het importeren van de gegevens</translation>
        </message>
        <message>
            <source>in the cloud</source>
            <translation>in de cloud</translation>
        </message>
        <message>
            <source>info</source>
            <translation>info</translation>
        </message>
        <message>
            <source>minute</source>
            <translation>minuut</translation>
        </message>
        <message>
            <source>minutes</source>
            <translation>minuten</translation>
        </message>
        <message>
            <source>modify</source>
            <translation>wijzig</translation>
        </message>
        <message>
            <source>modify Log</source>
            <translation>Logboekregel wijzigen</translation>
        </message>
        <message>
            <source>modify Log of %1</source>
            <translation>Logboekregel wijzigen – database %1</translation>
        </message>
        <message>
            <source>modify company</source>
            <translation>Bedrijf wijzigen</translation>
        </message>
        <message>
            <source>modify company of %1</source>
            <translation>Bedrijf wijzigen – wederverkoper %1</translation>
        </message>
        <message>
            <source>modify database</source>
            <translation>Database wijzigen</translation>
        </message>
        <message>
            <source>modify database of %1</source>
            <translation>Database wijzigen – %1</translation>
        </message>
        <message>
            <source>modify device</source>
            <translation>Toestel wijzigen</translation>
        </message>
        <message>
            <source>modify device of %1</source>
            <translation>Toestel wijzigen – bedrijf %1</translation>
        </message>
        <message>
            <source>modify reseller</source>
            <translation>Wederverkoper wijzigen</translation>
        </message>
        <message>
            <source>modify server</source>
            <translation>Server wijzigen</translation>
        </message>
        <message>
            <source>modify server of %1</source>
            <translation>Server wijzigen – wederverkoper %1</translation>
        </message>
        <message>
            <source>modify user</source>
            <translation>Gebruiker wijzigen</translation>
        </message>
        <message>
            <source>modify user of %1</source>
            <translation>Gebruiker wijzigen – bedrijf %1</translation>
        </message>
        <message>
            <source>month</source>
            <translation>maand</translation>
        </message>
        <message>
            <source>no</source>
            <translation>nee</translation>
        </message>
        <message>
            <source>none</source>
            <translation>geen</translation>
        </message>
        <message>
            <source>not found</source>
            <translation>niet gevonden</translation>
        </message>
        <message>
            <source>of</source>
            <translation>van</translation>
        </message>
        <message>
            <source>open database</source>
            <translation>het openen van de database</translation>
        </message>
        <message>
            <source>password</source>
            <translation>Wachtwoord</translation>
        </message>
        <message>
            <source>proxy password</source>
            <translation>Wachtwoord van de proxy</translation>
        </message>
        <message>
            <source>proxy user name</source>
            <translation>Gebruikersnaam van de proxy</translation>
        </message>
        <message>
            <source>quarter</source>
            <translation>kwartaal</translation>
        </message>
        <message>
            <source>required for</source>
            <translation>vereist voor</translation>
        </message>
        <message>
            <source>reseller</source>
            <translation>wederverkoper</translation>
        </message>
        <message>
            <source>reseller not defined</source>
            <translation>wederverkoper niet ingesteld</translation>
        </message>
        <message>
            <source>resellers</source>
            <translation>Wederverkopers</translation>
        </message>
        <message>
            <source>running</source>
            <translation>bezig</translation>
        </message>
        <message>
            <source>second</source>
            <translation>seconde</translation>
        </message>
        <message>
            <source>secondes</source>
            <translation>seconden</translation>
        </message>
        <message>
            <source>seconds</source>
            <translation>seconden</translation>
        </message>
        <message>
            <source>server</source>
            <translation>server</translation>
        </message>
        <message>
            <source>servers</source>
            <translation>Servers</translation>
        </message>
        <message>
            <source>servers of %1</source>
            <translation>Servers van wederverkoper %1</translation>
        </message>
        <message>
            <source>starting</source>
            <translation>wordt gestart</translation>
        </message>
        <message>
            <source>succeeded</source>
            <translation>geslaagd</translation>
        </message>
        <message>
            <source>three years</source>
            <translation>drie jaar</translation>
        </message>
        <message>
            <source>unknown</source>
            <translation>onbekend</translation>
        </message>
        <message>
            <source>user</source>
            <translation>gebruiker</translation>
        </message>
        <message>
            <source>user '%1' not found</source>
            <translation>Gebruiker '%1' niet gevonden</translation>
        </message>
        <message>
            <source>user name</source>
            <translation>Gebruikersnaam</translation>
        </message>
        <message>
            <source>user name and password are mandatory</source>
            <translation>gebruikersnaam en wachtwoord zijn verplicht</translation>
        </message>
        <message>
            <source>users</source>
            <translation>Gebruikers</translation>
        </message>
        <message>
            <source>users of %1</source>
            <translation>Gebruikers van bedrijf %1</translation>
        </message>
        <message>
            <source>verbose</source>
            <translation>uitgebreid</translation>
        </message>
        <message>
            <source>warning</source>
            <translation>waarschuwing</translation>
        </message>
        <message>
            <source>year</source>
            <translation>jaar</translation>
        </message>
        <message>
            <source>yes</source>
            <translation>ja</translation>
        </message>
        <message>
            <source>The desktop keyring cannot be used (%1): the key of the stored passwords is kept in the file %2</source>
            <translation>De sleutelbos van het systeem kan niet worden gebruikt (%1): de sleutel van de opgeslagen wachtwoorden wordt bewaard in het bestand %2</translation>
        </message>
        <message>
            <source>The key of the stored passwords, connection strings and tokens was not found (the local store was copied without it, or the keyring was emptied): they read as empty until the next import brings them back from the cloud</source>
            <translation>De sleutel van de opgeslagen wachtwoorden, verbindingsreeksen en tokens is niet gevonden (de lokale opslag is zonder de sleutel gekopieerd, of de sleutelbos is leeggemaakt): ze blijven leeg tot de volgende import ze terughaalt uit de cloud</translation>
        </message>
        <message>
            <source>The key of the stored passwords, connection strings and tokens was not found: they are loaded again from the cloud</source>
            <translation>De sleutel van de opgeslagen wachtwoorden, verbindingsreeksen en tokens is niet gevonden: ze worden opnieuw uit de cloud geladen</translation>
        </message>
        <message>
            <source>Sign in again</source>
            <translation>Opnieuw aanmelden</translation>
        </message>
        <message>
            <source>The cloud no longer knows your session. Enter your password to go on synchronizing; your edits wait in the meantime.</source>
            <translation>De cloud kent uw sessie niet meer. Geef uw wachtwoord in om verder te synchroniseren; uw wijzigingen blijven intussen bewaard.</translation>
        </message>
        <message>
            <source>User name</source>
            <translation>Gebruikersnaam</translation>
        </message>
        <message>
            <source>Later</source>
            <translation>Later</translation>
        </message>
        <message>
            <source>Enter your password.</source>
            <translation>Geef uw wachtwoord in.</translation>
        </message>
        <message>
            <source>Nobody is signed in.</source>
            <translation>Er is niemand aangemeld.</translation>
        </message>
        <message>
            <source>Synchronization waits for you to sign in again</source>
            <translation>De synchronisatie wacht tot u zich opnieuw aanmeldt</translation>
        </message>
        <message>
            <source>The desktop keyring does not answer (%1). Unlock it, then sign in again: the stored passwords wait for it.</source>
            <translation>De sleutelbos van het systeem antwoordt niet (%1). Ontgrendel hem en meld u daarna opnieuw aan: de opgeslagen wachtwoorden wachten erop.</translation>
        </message>
        <message>
            <source>The server's certificate is not signed by an authority this computer trusts. If your company uses its own authority, give its certificate with --ca-file or the setting api_ca_file.</source>
            <translation>Het certificaat van de server is niet ondertekend door een instantie die deze computer vertrouwt. Gebruikt uw bedrijf een eigen certificaatinstantie, geef dan haar certificaat op met --ca-file of de instelling api_ca_file.</translation>
        </message>
        <message>
            <source>The server's certificate has expired or is not valid yet. Check the date of this computer, or ask the server's administrator for a new one.</source>
            <translation>Het certificaat van de server is verlopen of nog niet geldig. Controleer de datum van deze computer, of vraag de beheerder van de server om een nieuw certificaat.</translation>
        </message>
        <message>
            <source>The server's certificate is made out for another name than %1.</source>
            <translation>Het certificaat van de server is uitgereikt voor een andere naam dan %1.</translation>
        </message>
        <message>
            <source>The secure connection to the server failed: %1</source>
            <translation>De beveiligde verbinding met de server is mislukt: %1</translation>
        </message>
        <message>
            <source>Active</source>
            <translation>Actief</translation>
        </message>
        <message>
            <source>Ends within 30 days</source>
            <translation>Eindigt binnen 30 dagen</translation>
        </message>
        <message>
            <source>Ended</source>
            <translation>Beëindigd</translation>
        </message>
        <message>
            <source>Not started yet</source>
            <translation>Nog niet begonnen</translation>
        </message>
        <message>
            <source>Module</source>
            <translation>Module</translation>
        </message>
        <message>
            <source>Validity</source>
            <translation>Geldigheid</translation>
        </message>
        <message>
            <source>Without a database</source>
            <translation>Zonder database</translation>
        </message>
        <message>
            <source>%1 of %2</source>
            <translation>%1 van %2</translation>
        </message>
        <message>
            <source>%1 record</source>
            <translation>%1 fiche</translation>
        </message>
        <message>
            <source>%1 records</source>
            <translation>%1 fiches</translation>
        </message>
        <message>
            <source>Search everything</source>
            <translation>Alles zoeken</translation>
        </message>
        <message>
            <source>Companies, resellers, users, databases, devices</source>
            <translation>Bedrijven, wederverkopers, gebruikers, databases, toestellen</translation>
        </message>
        <message>
            <source>Records found</source>
            <translation>Gevonden fiches</translation>
        </message>
        <message>
            <source>Nothing found</source>
            <translation>Niets gevonden</translation>
        </message>
        <message>
            <source>Cannot write the file: %1</source>
            <translation>Kan het bestand niet schrijven: %1</translation>
        </message>
        <message>
            <source>Unknown column "%1"; the columns are: %2</source>
            <translation>Onbekende kolom "%1"; de kolommen zijn: %2</translation>
        </message>
        <message>
            <source>Unknown value "%1" for the filter %2; the values are: %3</source>
            <translation>Onbekende waarde "%1" voor de filter %2; de waarden zijn: %3</translation>
        </message>
        <message>
            <source>The filter %1 takes true or false</source>
            <translation>De filter %1 neemt true of false</translation>
        </message>
        <message>
            <source>Unknown filter "%1"; the filters are: %2</source>
            <translation>Onbekende filter "%1"; de filters zijn: %2</translation>
        </message>
        <message>
            <source>Unknown table "%1"; the tables are: %2</source>
            <translation>Onbekende tabel "%1"; de tabellen zijn: %2</translation>
        </message>
        <message>
            <source>Export to CSV…</source>
            <translation>Exporteren naar CSV…</translation>
        </message>
        <message>
            <source>Export to CSV</source>
            <translation>Exporteren naar CSV</translation>
        </message>
        <message>
            <source>Columns</source>
            <translation>Kolommen</translation>
        </message>
        <message>
            <source>File</source>
            <translation>Bestand</translation>
        </message>
        <message>
            <source>Choose…</source>
            <translation>Kiezen…</translation>
        </message>
        <message>
            <source>Records written</source>
            <translation>Geschreven records</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Exporteren</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Sluiten</translation>
        </message>
        <message>
            <source>Export cancelled: no file was written.</source>
            <translation>Export geannuleerd: er is geen bestand geschreven.</translation>
        </message>
        <message>
            <source>CSV files (*.csv)</source>
            <translation>CSV-bestanden (*.csv)</translation>
        </message>
        <message>
            <source>Choose at least one column.</source>
            <translation>Kies minstens één kolom.</translation>
        </message>
        <message>
            <source>Choose a file.</source>
            <translation>Kies een bestand.</translation>
        </message>
        <message>
            <source>This list cannot be exported.</source>
            <translation>Deze lijst kan niet worden geëxporteerd.</translation>
        </message>
        <message>
            <source>%1 record written to %2</source>
            <translation>%1 record geschreven naar %2</translation>
        </message>
        <message>
            <source>%1 records written to %2</source>
            <translation>%1 records geschreven naar %2</translation>
        </message>
        <message>
            <source>The export failed; no file was written.</source>
            <translation>De export is mislukt; er is geen bestand geschreven.</translation>
        </message>
    </context>
</TS>
